// Ownership model. Engine objects (nodes, actions, listeners) are shared-owned. `create()`
// functions hand out raw pointers, as scene code expects; a freshly made object is kept alive by
// the autorelease pool until the end of the current frame, so something that was made but never
// added to a parent (or run as an action) is freed then. Parents own children, nodes own their
// actions, the dispatcher owns listeners.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace pn {

class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object() = default;
};

class AutoreleasePool {
  public:
    static void add(std::shared_ptr<Object> obj);
    // Releases everything collected since the last drain (end of every frame).
    static void drain();
    static size_t size();
};

template <class T, class... A>
T* make(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    AutoreleasePool::add(p);
    return p.get();
}

template <class T>
std::shared_ptr<T> retain(T* p) {
    return p ? std::static_pointer_cast<T>(p->shared_from_this()) : nullptr;
}

// Standard create(): constructs, runs init(), returns null when init() fails.
#define PN_CREATE_FUNC(T)                   \
    static T* create() {                    \
        T* obj = ::pn::make<T>();           \
        return obj->init() ? obj : nullptr; \
    }

}  // namespace pn
