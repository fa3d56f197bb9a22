#pragma once
#include <string>

namespace engine::ui {

// UTF-8 helpers for text widgets: counts and edits by code point, never splitting one.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);
size_t codePointCount(const std::string& text);

}  // namespace engine::ui
