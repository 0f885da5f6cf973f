/*
 * Passes host commands to the page as null-terminated copies, which string_view cannot promise.
 */
#include "WebHost.h"

#include <string>

extern "C" void hiddenten_host_command(const char* command);  // library_web.js

namespace engine {

void WebHost::openURL(std::string_view command) {
    hiddenten_host_command(std::string(command).c_str());
}

}  // namespace engine
