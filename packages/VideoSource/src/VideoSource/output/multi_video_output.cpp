#include "VideoSource/output/multi_video_output.h"

#include <algorithm>

namespace videosource {

void MultiVideoOutput::AddOutput(std::shared_ptr<IVideoOutput> output) {
  if (!output) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(outputs_.begin(), outputs_.end(), output) != outputs_.end()) return;
  outputs_.push_back(std::move(output));
}

size_t MultiVideoOutput::GetOutputCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputs_.size();
}

std::vector<std::shared_ptr<IVideoOutput>> MultiVideoOutput::Outputs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputs_;
}

bool MultiVideoOutput::Feed(const ISample& sample) {
  const auto outputs = Outputs();
  if (pending_.empty()) {
    for (const auto& output : outputs) {
      if (!output->Feed(sample)) pending_.push_back(output.get());
    }
  } else {
    std::vector<IVideoOutput*> again;
    again.swap(pending_);
    for (IVideoOutput* output : again) {
      const bool present = std::any_of(outputs.begin(), outputs.end(),
                                       [output](const std::shared_ptr<IVideoOutput>& o) { return o.get() == output; });
      if (present && !output->Feed(sample)) pending_.push_back(output);
    }
  }
  return pending_.empty();
}

void MultiVideoOutput::Abandon() { pending_.clear(); }

}  // namespace videosource
