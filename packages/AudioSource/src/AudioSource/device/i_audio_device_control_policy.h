// Rearranges the output devices while audio is shared (Apply) and puts them
// back (Restore). GetId names the device the recorder is to use: the decimal
// text of its audio object id, or empty.
#pragma once

#include <string>

namespace audiosource {

class IAudioDeviceControlPolicy {
 public:
  virtual ~IAudioDeviceControlPolicy() = default;
  virtual bool Init() = 0;
  virtual void Apply() = 0;
  virtual void Restore() = 0;
  virtual std::string GetId() const = 0;
  virtual float GetVolume() const = 0;
  virtual bool IsMute() const = 0;
};

}  // namespace audiosource
