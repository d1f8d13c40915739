/*
 * Provides storage for the menu handle the games share.
 */
#include "services/MenuLink.h"

namespace services {

// Defined here once; the header only declares it.
fb::EngineLocal<MenuLink> MenuLink::instance;

} // namespace services
