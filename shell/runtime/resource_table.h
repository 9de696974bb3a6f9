#pragma once
// Objects that pages hold by id (images, menus, menu items, ...). A page
// gets the id; the object stays in the shell until closed or until its
// table is emptied at clean-up.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace nuvri {

class Resource {
 public:
  virtual ~Resource() = default;
};

using ResourceId = std::uint32_t;

class ResourceTable {
 public:
  ResourceId add(std::shared_ptr<Resource> resource) {
    // Ids are unique across all tables, so a page's close reaches the one
    // resource it means whichever table holds it.
    const ResourceId id = next_id_.fetch_add(1, std::memory_order_relaxed);
    std::scoped_lock lock(mutex_);
    resources_.emplace(id, std::move(resource));
    return id;
  }
  // The resource under id if it is of type T.
  template <typename T>
  std::shared_ptr<T> get(ResourceId id) const {
    std::scoped_lock lock(mutex_);
    const auto found = resources_.find(id);
    return found == resources_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
  }
  bool close(ResourceId id) {
    std::scoped_lock lock(mutex_);
    return resources_.erase(id) > 0;
  }
  void clear() {
    std::map<ResourceId, std::shared_ptr<Resource>> gone;
    {
      std::scoped_lock lock(mutex_);
      gone.swap(resources_);
    }
    // Destroyed outside the lock: a resource may close others as it goes.
  }
  std::size_t size() const {
    std::scoped_lock lock(mutex_);
    return resources_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::map<ResourceId, std::shared_ptr<Resource>> resources_;
  inline static std::atomic<ResourceId> next_id_{1};
};

}  // namespace nuvri
