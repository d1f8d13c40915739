#include "services/MenuLink.h"

namespace services {

fb::Ref<MenuLink> MenuLink::instance;

} // namespace services
