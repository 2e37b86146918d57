// What the computer offers for sound-based discovery: Bluetooth and a
// microphone.
#pragma once

namespace kvs::utils {

bool IsBluetoothSupported();
// The default host controller is powered on; false without a controller.
bool IsBluetoothEnabled();
// A built-in microphone is present (from 10.15 on; false before).
bool IsMicrophoneSupported();
bool IsMicrophoneEnabled();

}  // namespace kvs::utils
