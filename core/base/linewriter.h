#pragma once
// Long texts made line by line on the processor's cores and written in their order.

#include <functional>
#include <string>
#include <string_view>

namespace statorium {

/// Writes lines 0..count-1 in their order to `write`, line i being what `make(i, text)` appends
/// to `text`. The lines are made a chunk at a time, the chunk's lines shared between the cores
/// (`stepsPerLine` steps each, see core/base/parallel.h) and the chunk written once all of them
/// are made. When making a chunk fails, it is made again one line at a time, each line written
/// as it is made: the text written before the failure, and the failure itself, are then those
/// of making and writing the lines one by one. `make` must be safe to call from several threads
/// at once.
void writeTextLines(int count, long double stepsPerLine,
                    const std::function<void(int line, std::string& text)>& make,
                    const std::function<void(std::string_view text)>& write);

}  // namespace statorium
