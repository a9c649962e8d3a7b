#pragma once

namespace gf {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
// What happens to lines that do not fit the rectangle's height: drawn anyway, or hidden.
enum class TextOverflow { Overflow, Truncate };

}  // namespace gf
