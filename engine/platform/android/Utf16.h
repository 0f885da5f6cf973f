// Java strings are UTF-16 and the game's text is UTF-8. Converting here,
// rather than through NewStringUTF, keeps bytes that are not valid (modified)
// UTF-8 from aborting a checked VM: each bad byte becomes U+FFFD, and a NUL
// byte stays a NUL character.
#pragma once

#include <string>
#include <string_view>

namespace engine::android {

std::u16string utf16FromUtf8(std::string_view text);

}  // namespace engine::android
