#pragma once

namespace qv {

// How a message box looks: its icon and caption line.
enum class MessageKind { Information, Warning, Error };

} // namespace qv
