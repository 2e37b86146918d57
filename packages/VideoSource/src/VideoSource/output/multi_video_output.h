// Feeds a sample to several outputs. A sample offered again after a refusal
// goes only to the outputs that refused it, so none gets a sample twice.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "VideoSource/output/video_output.h"

namespace videosource {

class MultiVideoOutput : public IVideoOutput {
 public:
  // An output already added is kept once.
  void AddOutput(std::shared_ptr<IVideoOutput> output);
  // True once every output has accepted the sample (at once with no outputs).
  bool Feed(const ISample& sample) override;
  // Forgets the outputs still owed the current sample: it was given up.
  void Abandon();

  size_t GetOutputCount();

 private:
  std::vector<std::shared_ptr<IVideoOutput>> Outputs();

  std::mutex mutex_;  // outputs_ only: AddOutput may race with the output thread
  std::vector<std::shared_ptr<IVideoOutput>> outputs_;
  std::vector<IVideoOutput*> pending_;  // output thread only
};

}  // namespace videosource
