#include "PPTMode/protocol/protocol_x3.h"

#include <QString>
#include <QXmlStreamReader>

namespace ppt {

namespace {

// A mode as an integer value reads it: leading digits, an optional sign.
uint32_t ModeValue(const QStringRef& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? static_cast<uint32_t>(value) : 0;
}

}  // namespace

uint32_t ProtocolX3::ParseData(const uint8_t* data, uint32_t length) {
  if (!data || length == 0 || length % 2 != 0) return 0;
  // Copied: the bytes need not be aligned for 16-bit units.
  QString text(static_cast<int>(length / 2), Qt::Uninitialized);
  QChar* units = text.data();
  for (uint32_t i = 0; i < length / 2; ++i) {
    units[i] = QChar(static_cast<ushort>(data[2 * i] | (data[2 * i + 1] << 8)));
  }

  QXmlStreamReader reader(text);
  int depth = 0;
  bool root_is_prot = false;
  bool found = false;
  uint32_t mode = 0;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) return 0;
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (depth == 1) root_is_prot = reader.name() == QLatin1String("prot");
      if (depth == 2 && root_is_prot && reader.name() == QLatin1String("msg")) {
        const auto attributes = reader.attributes();
        if (attributes.hasAttribute(QLatin1String("mode"))) {
          // Later children of the same name replace earlier ones.
          found = true;
          mode = ModeValue(attributes.value(QLatin1String("mode")));
        } else {
          found = false;
          mode = 0;
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    }
  }
  if (reader.hasError()) return 0;
  return found ? mode : 0;
}

std::vector<uint8_t> ProtocolX3::GenerateData(uint32_t mode) {
  const QString text = QStringLiteral(
                           "<prot><msg mode='%1' uid='%2' isHandled='false' fileName='' size='0' total='-1' "
                           "current='-1' platform='2'/></prot>")
                           .arg(static_cast<int>(mode))
                           .arg(QString::fromStdString(IProtocol::UUID()));
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(text.size()) * 2);
  for (const QChar c : text) {
    const ushort unit = c.unicode();
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return out;
}

}  // namespace ppt
