#pragma once
// A quick reader for well-formed JSON text. It builds exactly the tree nlohmann's parser builds
// (non-negative integers unsigned, negative ones signed, the rest double; a repeated key keeps
// its first place and its last value) and gives up on anything it is not sure of: bad syntax,
// bad UTF-8, a byte-order mark, nesting past kJsonMaxDepth, numbers out of range. The caller
// then parses the text again with nlohmann's parser, which has the final word and the message.
#include "json/json_value.h"

#include <string_view>

bool jsonFastParse(std::string_view text, Json &out);
