// A pixmap whose pixels lie in process memory, laid out plane after plane
// with the row lengths and row counts of the pixel-format layout. Host
// pixmaps can blend a cursor image into themselves.
#pragma once

#include <array>

#include "VideoSource/pixmap/pixmap.h"

namespace videosource {

using PlaneDatas = std::array<uint8_t*, 4>;
using ConstPlaneDatas = std::array<const uint8_t*, 4>;

class HostPixmap : public IPixmap {
 public:
  MemoryType GetMemoryType() const override { return Host; }
  Rotation GetRotation() const override { return Rotation0; }
  Timestamp GetTimestamp() const override { return timestamp_; }
  void SetTimestamp(Timestamp timestamp) override { timestamp_ = timestamp; }
  void Draw(const HostPixmap& cursor, video_common::Point position) override;
  void Draw(const HostPixmap& cursor, video_common::Point position, BlendType type) override;
  // Raw planes one after the other; a file that cannot be written is skipped.
  void Save(const std::string& path) const override;

  // First plane's row length in bytes.
  virtual uint16_t GetLinesizeInternal() const = 0;
  virtual uint8_t* GetContiguousDataInternal() const = 0;
  // Contiguous planes; null for planes the format does not have.
  virtual PlaneDatas GetPlaneDatasInternal() const;

  uint16_t GetLinesize() const { return GetLinesizeInternal(); }
  Linesizes GetLinesizes() const;
  Linecounts GetLinecounts() const;
  size_t GetTotalLength() const;
  uint8_t* GetContiguousData() { return GetContiguousDataInternal(); }
  const uint8_t* GetContiguousData() const { return GetContiguousDataInternal(); }
  PlaneDatas GetPlaneDatas() { return GetPlaneDatasInternal(); }
  ConstPlaneDatas GetPlaneDatas() const;

  // Copies the source's planes into ours, row by row where the row lengths
  // differ: the shorter row for the smaller row count of each plane, so
  // neither side is overrun.
  void CopyFrom(const HostPixmap& source);

 protected:
  Timestamp timestamp_{};
};

}  // namespace videosource
