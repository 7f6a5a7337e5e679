// Command h: the suggestions screen (what to try when ZEQ does not do what is wanted).
#pragma once

#include "data/model.h"

namespace zeq {

void ShowSuggestions(State& z);

}  // namespace zeq
