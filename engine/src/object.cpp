#include "engine/object.h"

namespace pn {

namespace {
std::vector<std::shared_ptr<Object>>& pool() {
    static auto* p = new std::vector<std::shared_ptr<Object>>();
    return *p;
}
}  // namespace

void AutoreleasePool::add(std::shared_ptr<Object> obj) {
    pool().push_back(std::move(obj));
}

void AutoreleasePool::drain() {
    // Releasing may release more (a removed subtree); repeat until empty.
    while (!pool().empty()) {
        auto batch = std::move(pool());
        pool().clear();
        batch.clear();
    }
}

size_t AutoreleasePool::size() {
    return pool().size();
}

}  // namespace pn
