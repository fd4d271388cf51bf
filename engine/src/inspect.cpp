/*
 * Turns live engine state into JSON on demand: callers register getters, and nothing is read until
 * a dump calls them. Globals share one process-wide list, while state and members belong to an
 * Inspector, which memberOf finds by climbing from a node through its parents.
 */
#include "engine/inspect.h"

#include "engine/node.h"

namespace pn {

nlohmann::json toJson(const Vec2& v) {
    return nlohmann::json::array({v.x, v.y});
}
nlohmann::json toJson(const Size& s) {
    return nlohmann::json::array({s.width, s.height});
}
nlohmann::json toJson(const Rect& r) {
    return nlohmann::json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
}

static std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& globalList() {
    // Never deleted, so the list stays usable while other statics are destroyed at exit.
    static auto* g = new std::vector<std::pair<std::string, std::function<nlohmann::json()>>>();
    return *g;
}

void Inspector::addGlobal(const std::string& name, std::function<nlohmann::json()> get) {
    for (auto& [n, f] : globalList())
        if (n == name) {
            // A name registered again swaps its getter in place, so the newest one wins.
            f = std::move(get);
            return;
        }
    globalList().emplace_back(name, std::move(get));
}

nlohmann::json Inspector::globals() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [n, f] : globalList()) j[n] = f();
    return j;
}

void Inspector::clearGlobals() {
    globalList().clear();
}

void Inspector::memberList(const std::string& name, std::function<std::vector<Node*>()> get, bool array) {
    members_.push_back({name, std::move(get), array});
}

nlohmann::json Inspector::stateJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [n, f] : state_) j[n] = f();
    return j;
}

std::map<const Node*, std::string> Inspector::memberNames() const {
    std::map<const Node*, std::string> out;
    for (auto& m : members_) {
        auto nodes = m.get();
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i]) continue;
            // Null slots are skipped but still counted, so the nodes {a, null, b} become name[0]
            // and name[2].
            std::string n = m.array ? m.name + "[" + std::to_string(i) + "]" : m.name;
            // emplace keeps the first entry: a node listed by two members goes by the one
            // registered earlier.
            out.emplace(nodes[i], n);
        }
    }
    return out;
}

nlohmann::json memberOf(const Node* n) {
    // An inspector that does not list the node does not end the search; its ancestors are asked
    // too.
    for (const Node* at = n; at; at = at->getParent())
        if (const Inspector* ins = at->findInspector()) {
            auto names = ins->memberNames();
            auto it = names.find(n);
            if (it != names.end()) return it->second;
        }
    return nullptr;
}

}  // namespace pn
