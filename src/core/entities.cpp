/*
 * Backs the EntityStore accessors and setters with three helpers over vectors of optional slots
 * indexed by id. slotOf answers null for an id past the end or for an empty slot, so a lookup
 * never indexes out of range. storeAt grows the vector before writing. Each public accessor and
 * setter forwards to one helper for its own component array.
 */
#include "core/entities.h"

namespace dv {

namespace {

template <typename T>
T* slotOf(std::vector<std::optional<T>>& list, uint32_t id) {
    if (id >= list.size() || !list[id]) return nullptr;
    return &*list[id];
}

template <typename T>
const T* slotOf(const std::vector<std::optional<T>>& list, uint32_t id) {
    if (id >= list.size() || !list[id]) return nullptr;
    return &*list[id];
}

template <typename T>
T& storeAt(std::vector<std::optional<T>>& list, uint32_t id, const T& value) {
    // Growing fills the new slots empty: storing id 5 into a 3-slot array makes 6 slots, with
    // slots 3 and 4 empty.
    if (id >= list.size()) list.resize(size_t(id) + 1);
    list[id] = value;
    return *list[id];
}

}

Character* EntityStore::character(uint32_t id) { return slotOf(characters, id); }
const Character* EntityStore::character(uint32_t id) const { return slotOf(characters, id); }
Vehicle* EntityStore::vehicle(uint32_t id) { return slotOf(vehicles, id); }
const Vehicle* EntityStore::vehicle(uint32_t id) const { return slotOf(vehicles, id); }
Transform* EntityStore::transform(uint32_t id) { return slotOf(transforms, id); }
const Transform* EntityStore::transform(uint32_t id) const { return slotOf(transforms, id); }

Transform& setTransform(EntityStore& store, uint32_t id, const Transform& value) {
    return storeAt(store.transforms, id, value);
}

Vehicle& setVehicle(EntityStore& store, uint32_t id, const Vehicle& value) { return storeAt(store.vehicles, id, value); }

Character& setCharacter(EntityStore& store, uint32_t id, const Character& value) {
    return storeAt(store.characters, id, value);
}

}
