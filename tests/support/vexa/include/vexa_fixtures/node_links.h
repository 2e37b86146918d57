// Links hand-built node chains, from the user's end to the line's end, and
// breaks the links again so the chain can be freed.
#pragma once

#include <memory>
#include <vector>

#include "vexa/data/pipe_node/i_pipe_node.h"

namespace pipe_node_test {

inline void Link(const std::vector<std::shared_ptr<vexa::v1::IPipeNode>>& nodes) {
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i]->SetNext(nodes[i + 1]);
    nodes[i + 1]->SetPrior(nodes[i]);
  }
}

inline void Unlink(const std::vector<std::shared_ptr<vexa::v1::IPipeNode>>& nodes) {
  for (const auto& node : nodes) {
    node->SetPrior(nullptr);
    node->SetNext(nullptr);
  }
}

}  // namespace pipe_node_test
