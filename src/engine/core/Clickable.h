#pragma once
#include <string>

namespace fb {

/// Something a tap can press (UI buttons). The scenario driver's {"click": path} uses it.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool interactable() const = 0;
    /// Presses it as a tap would; runs the bound operations.
    virtual void click() = 0;
};

} // namespace fb
