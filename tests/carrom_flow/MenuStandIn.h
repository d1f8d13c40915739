#pragma once
#include "services/MenuLink.h"

/// The main menu as the carrom flow sees it: the menu link alone, published when created. The carrom
/// tests never build the shell's menu.
class MenuStandIn : public services::MenuLink {
    FB_COMPONENT(MenuStandIn)
public:
    void awake() override { instance = this; }
};
