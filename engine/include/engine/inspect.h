// What the driver's dump shows beyond the node tree: the shell's globals by name, and a scene
// layer's own variables (`state`) and the members that hold its nodes (`member`).
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.h"

namespace pn {

class Node;

nlohmann::json toJson(const Vec2& v);
nlohmann::json toJson(const Size& s);
nlohmann::json toJson(const Rect& r);

// The scene variable that holds `n` (e.g. "Baby", "Red_Spots[3]"), as the dump's `member` shows it:
// JSON null when none does. For trace events that name a node.
nlohmann::json memberOf(const Node* n);

class Inspector {
  public:
    // Globals of the whole program, shown in every dump.
    static void addGlobal(const std::string& name, std::function<nlohmann::json()> get);
    static nlohmann::json globals();
    static void clearGlobals();

    // Scene variables.
    void state(const std::string& name, std::function<nlohmann::json()> get) {
        state_.emplace_back(name, std::move(get));
    }
    template <class T>
    void watch(const std::string& name, const T* var) {
        state(name, [var] { return nlohmann::json(*var); });
    }
    void watch(const std::string& name, const Vec2* var) {
        state(name, [var] { return toJson(*var); });
    }
    // Node members, by variable name (arrays as name[i]).
    template <class T>
    void member(const std::string& name, T* const* var) {
        memberList(
            name, [var] { return std::vector<Node*>{static_cast<Node*>(*var)}; }, false);
    }
    template <class T, size_t N>
    void members(const std::string& name, T* const (&arr)[N]) {
        memberList(
            name,
            [&arr] {
                std::vector<Node*> v;
                for (auto* p : arr) v.push_back(static_cast<Node*>(p));
                return v;
            },
            true);
    }
    template <class T>
    void members(const std::string& name, const std::vector<T*>* vec) {
        memberList(
            name, [vec] { return std::vector<Node*>(vec->begin(), vec->end()); }, true);
    }
    void memberList(const std::string& name, std::function<std::vector<Node*>()> get, bool array);

    nlohmann::json stateJson() const;
    // Map from node to the member name that holds it (first one wins).
    std::map<const Node*, std::string> memberNames() const;

  private:
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> state_;
    struct Member {
        std::string name;
        std::function<std::vector<Node*>()> get;
        bool array;
    };
    std::vector<Member> members_;
};

}  // namespace pn
