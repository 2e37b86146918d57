// Where encoded samples go: the client's frame callback, a debug file, or
// several of them at once.
#pragma once

#include "VideoSource/sample/sample.h"

namespace videosource {

class IVideoOutput {
 public:
  virtual ~IVideoOutput() = default;
  // False: cannot take the sample now; it is offered again later.
  virtual bool Feed(const ISample& sample) = 0;
};

}  // namespace videosource
