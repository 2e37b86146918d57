#pragma once

namespace ultrasound {
inline constexpr char kTag[] = "UltraSound";
}
