#pragma once
#include <memory>

namespace fb {

/// Base of everything a weak handle can point at (game objects and components). Objects are owned by
/// shared pointers inside the engine; everyone else holds Ref<T>. Once an object is destroyed (at the end
/// of the frame in which destroy was asked) every Ref to it reads empty, even while a last owner still
/// keeps the memory.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    /// False from the moment the engine has destroyed this object.
    bool alive() const { return !destroyed_; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroyed_ = false;
};

} // namespace fb
