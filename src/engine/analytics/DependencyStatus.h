#pragma once
#include <string_view>

namespace fb::analytics {

/// The answer of the analytics dependency check: whether the analytics layer can run, or why not.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,   ///< switched off on this device
    UnavailableInvalid,    ///< its set-up is damaged
    UnavailableMissing,    ///< something it needs is not installed
    UnavailablePermission, ///< it may not write where it keeps its events
    UnavailableOther,      ///< any other reason (also: not checked yet)
};

constexpr std::string_view dependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

} // namespace fb::analytics
