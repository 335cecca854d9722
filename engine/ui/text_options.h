// How a control places and cuts its text: alignment, wrapping and what happens to a line
// wider than the control.
#pragma once

namespace engine {

enum class HAlign { Left, Center, Right, Fill };
enum class VAlign { Top, Center, Bottom };
enum class Autowrap { Off, Word, Character };
enum class Overrun { None, Ellipsis };

}  // namespace engine
