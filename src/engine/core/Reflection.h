#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace fb {

class GameObject;
class Component;

/// Path of an object for dumps ("Canvas/ResultPanel"), or null for none. Defined in GameObject.cpp.
nlohmann::json objectPathJson(const Object* o);

/// What a component shows to the outside by name: its operations (reachable from delayed calls, UI
/// buttons, the scenario driver and the inspector) and its inspectable fields (numbers, flags, strings,
/// vectors, and references shown as the path of the object they point to).
///
/// A component fills its Reflection in reflect(); the engine builds it once per instance on first use.
/// Bound member functions take no argument or one/two of int, float, bool or std::string.
class Reflection {
public:
    using Args = nlohmann::json; ///< a JSON array of arguments
    struct Op {
        std::function<void(const Args&)> call;
        int arity = 0;
    };
    /// Maps an object of a copied hierarchy to its copy (nullptr when outside it).
    using Remap = std::function<Object*(Object*)>;
    struct Field {
        std::function<nlohmann::json()> get;
        std::function<void(const Remap&)> remap; ///< set for reference fields only
    };

    /// Binds a member function as an operation.
    template <class C, class R, class... A> void op(const std::string& name, C* self, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 2, "operations take at most two arguments");
        ops_[name] = Op{[self, fn](const Args& args) {
                            callWith<C, R, A...>(self, fn, args, std::index_sequence_for<A...>{});
                        },
                        static_cast<int>(sizeof...(A))};
    }
    /// Binds any callable taking the raw argument array.
    void op(const std::string& name, std::function<void(const Args&)> fn, int arity = 0) {
        ops_[name] = Op{std::move(fn), arity};
    }

    /// Shows a field. Supported: bool, integral and floating types, enums, std::string, Vec2, Vec3, Quat,
    /// Color, Ref<T>, and std::vector of those.
    template <class T> void field(const std::string& name, T& value) {
        Field f;
        f.get = [&value] { return toJson(value); };
        if constexpr (isRefLike<T>::value) f.remap = [&value](const Remap& m) { remapValue(value, m); };
        fields_[name] = std::move(f);
        order_.push_back(name);
    }

    const Op* findOp(const std::string& name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }
    const Field* findField(const std::string& name) const {
        auto it = fields_.find(name);
        return it == fields_.end() ? nullptr : &it->second;
    }
    /// Field names in the order they were shown.
    const std::vector<std::string>& fieldNames() const { return order_; }
    const std::map<std::string, Op>& ops() const { return ops_; }
    std::map<std::string, Field>& fields() { return fields_; }

    /// Throws std::invalid_argument when `j` does not convert to T (bad script input).
    template <class T> static T argAs(const nlohmann::json& j);

private:
    template <class T> struct isRefLike : std::false_type {};
    template <class T> struct isRefLike<Ref<T>> : std::true_type {};
    template <class T> struct isRefLike<std::vector<Ref<T>>> : std::true_type {};

    template <class C, class R, class... A, size_t... I>
    static void callWith(C* self, R (C::*fn)(A...), const Args& args, std::index_sequence<I...>) {
        if (!args.is_array() || args.size() != sizeof...(A))
            throw std::invalid_argument("expects " + std::to_string(sizeof...(A)) + " argument(s)");
        (self->*fn)(argAs<std::decay_t<A>>(args[I])...);
    }

    template <class T> static nlohmann::json toJson(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
            return v;
        else if constexpr (std::is_enum_v<T>)
            return static_cast<int>(v);
        else if constexpr (std::is_same_v<T, Vec2>)
            return nlohmann::json::array({v.x, v.y});
        else if constexpr (std::is_same_v<T, Vec3>)
            return nlohmann::json::array({v.x, v.y, v.z});
        else if constexpr (std::is_same_v<T, Quat>)
            return nlohmann::json::array({v.x, v.y, v.z, v.w});
        else if constexpr (std::is_same_v<T, Color>)
            return nlohmann::json::array({v.r, v.g, v.b, v.a});
        else if constexpr (isRefLike<T>::value && !isVector<T>::value)
            return objectPathJson(v.get());
        else if constexpr (isVector<T>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& e : v)
                a.push_back(toJson(e));
            return a;
        } else
            static_assert(sizeof(T) == 0, "field type not supported by Reflection");
    }
    template <class T> struct isVector : std::false_type {};
    template <class T> struct isVector<std::vector<T>> : std::true_type {};

    template <class T> static void remapValue(Ref<T>& r, const Remap& m) {
        if (T* p = r.get())
            if (Object* n = m(p)) r = Ref<T>(static_cast<T*>(n));
    }
    template <class T> static void remapValue(std::vector<Ref<T>>& v, const Remap& m) {
        for (auto& r : v)
            remapValue(r, m);
    }

    std::map<std::string, Op> ops_;
    std::map<std::string, Field> fields_;
    std::vector<std::string> order_;
};

template <class T> T Reflection::argAs(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_number()) return j.get<double>() != 0;
    } else if constexpr (std::is_integral_v<T>) {
        // Whole numbers must fit the parameter: a wider one would wrap into another value.
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() <= static_cast<uint64_t>(L::max()))
                return static_cast<T>(j.get<uint64_t>());
            throw std::invalid_argument("argument " + j.dump() + " is out of range");
        }
        if (j.is_number_integer()) {
            const int64_t n = j.get<int64_t>();
            if (n >= static_cast<int64_t>(L::min()) && (n < 0 || static_cast<uint64_t>(n) <= L::max()))
                return static_cast<T>(n);
            throw std::invalid_argument("argument " + j.dump() + " is out of range");
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(L::min()) &&
                d < static_cast<double>(L::max()) + 1.0)
                return static_cast<T>(d);
        }
        if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number() && std::isfinite(j.get<double>()) &&
            std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max()))
            return static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "operation argument type not supported");
    }
    throw std::invalid_argument("argument " + j.dump() + " has the wrong type");
}

} // namespace fb
