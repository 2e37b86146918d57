// Shared part of the library's nodes: strong links to both neighbours and
// the default busy rule (ask the next node).
#pragma once

#include <memory>
#include <utility>

#include "vexa/data/pipe_node/i_pipe_node.h"

namespace vexa {
namespace v1 {

class LinkedPipeNode : public IPipeNode {
 public:
  void SetNext(std::shared_ptr<IPipeNode> next) override { next_ = std::move(next); }
  std::shared_ptr<IPipeNode> GetNext() const override { return next_; }
  void SetPrior(std::shared_ptr<IPipeNode> prior) override { prior_ = std::move(prior); }
  std::shared_ptr<IPipeNode> GetPrior() const override { return prior_; }
  bool IsBusy() const override { return next_ ? next_->IsBusy() : false; }

 protected:
  std::shared_ptr<IPipeNode> next_;
  std::shared_ptr<IPipeNode> prior_;
};

}  // namespace v1
}  // namespace vexa
