// A source-pipeline factory for tests: every kind it is asked for is
// recorded and answered with a pipeline that records its calls.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mirror_video/client/source_pipeline_factory.h"

namespace fakes {

class RecordingPipeline : public vexa::video::ISourcePipeline {
 public:
  RecordingPipeline(std::string kind, nlohmann::json init) : kind_(std::move(kind)), init_(std::move(init)) {}

  void SetSource(std::shared_ptr<vexa::video::IVideoSource> source) override { source_ = std::move(source); }
  std::shared_ptr<vexa::video::IVideoSource> GetSource() const override { return source_; }
  nlohmann::json Init(const vexa::v1::Context&) override {
    Record("Init");
    return init_;
  }
  bool Setup(const nlohmann::json&) override {
    Record("Setup");
    return true;
  }
  nlohmann::json Prepare() override {
    Record("Prepare");
    return nullptr;
  }
  void Start(const std::string&) override { Record("Start"); }
  void Stop(const std::string&) override {
    Record("Stop");
    source_.reset();
  }
  void FeedbackServerBufferCount(const std::string&, uint32_t count) override {
    Record("Feedback(" + std::to_string(count) + ")");
  }
  void SetBufferCountThreshold(int32_t threshold) override { Record("Threshold(" + std::to_string(threshold) + ")"); }

  const std::string& Kind() const { return kind_; }
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
  }
  const std::string kind_;
  const nlohmann::json init_;
  std::shared_ptr<vexa::video::IVideoSource> source_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

class RecordingPipelineFactory : public vexa::video::ISourcePipelineFactory {
 public:
  // Init results of the pipelines it makes, by kind ("TCP", "UDC", "UDP",
  // "MULTICAST"); null by default.
  std::map<std::string, nlohmann::json> init_results;
  bool make_multicast = true;

  std::shared_ptr<vexa::video::ISourcePipeline> CreateTcp() override { return Make("TCP"); }
  std::shared_ptr<vexa::video::ISourcePipeline> CreateUdc(const vexa::video::ConfigHelper&) override {
    return Make("UDC");
  }
  std::shared_ptr<vexa::video::ISourcePipeline> CreateUdp() override { return Make("UDP"); }
  std::shared_ptr<vexa::video::ISourcePipeline> CreateMulticast() override {
    if (!make_multicast) {
      Record("MULTICAST", nullptr);
      return nullptr;
    }
    return Make("MULTICAST");
  }

  std::vector<std::string> Kinds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kinds_;
  }
  std::vector<std::weak_ptr<RecordingPipeline>> Made() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
  }
  // The last pipeline made of a kind; null when none lives.
  std::shared_ptr<RecordingPipeline> Last(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      auto p = it->lock();
      if (p && p->Kind() == kind) return p;
    }
    return nullptr;
  }

 private:
  std::shared_ptr<RecordingPipeline> Make(const std::string& kind) {
    auto found = init_results.find(kind);
    auto pipeline = std::make_shared<RecordingPipeline>(kind, found == init_results.end() ? nullptr : found->second);
    Record(kind, pipeline);
    return pipeline;
  }
  void Record(const std::string& kind, const std::shared_ptr<RecordingPipeline>& pipeline) {
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.push_back(kind);
    if (pipeline) made_.push_back(pipeline);
  }

  mutable std::mutex mutex_;
  std::vector<std::string> kinds_;
  std::vector<std::weak_ptr<RecordingPipeline>> made_;
};

}  // namespace fakes
