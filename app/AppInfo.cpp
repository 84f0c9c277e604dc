#include "app/AppInfo.h"

std::string AppInfo::version() { return BR_VERSION; }
