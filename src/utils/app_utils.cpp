#include "utils/app_utils.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextLayout>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "utils/build_info.h"
#include "utils/log_tag.h"

namespace utils {

QString VersionText(const QString& constant) { return constant.isEmpty() ? QString("Unknown") : constant; }

QString CommitText(const QString& constant) { return constant.isEmpty() ? QString("Unknown") : constant.left(6); }

std::string DependenciesInfoOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  QString text = QString::fromUtf8(bytes);
  text.replace(" UTC ", " UTC \n");
  text.replace("\r\n    Creation date", " Creation date");
  text.replace("\n    Creation date", " Creation date");
  return text.toUtf8().toStdString();
}

namespace {
// -1: the platform's own answer.
std::atomic<int> g_support_p2p_override{-1};
}  // namespace

bool IsSupportP2p() {
  const int forced = g_support_p2p_override.load();
  return forced >= 0 ? forced != 0 : false;
}

ScopedSupportP2p::ScopedSupportP2p(bool supported) : previous_(g_support_p2p_override.exchange(supported ? 1 : 0)) {}

ScopedSupportP2p::~ScopedSupportP2p() { g_support_p2p_override.store(previous_); }
bool IsSupportBLE() { return true; }

bool IsAspectRatio23(int width, int height) {
  if (height == 0) return false;
  return static_cast<long long>(width) * 10 / height == 23;
}

QString HomeDir() {
  const QString home = QFile::decodeName(qgetenv("HOME"));
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) return QDir::cleanPath(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return QDir::cleanPath(QFile::decodeName(found->pw_dir));
  }
  return QDir::rootPath();
}

QString DefaultLogDir() {
  QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
  // The base directory rule: a relative path is ignored.
  if (state.isEmpty() || QDir::isRelativePath(state)) state = HomeDir() + "/.local/state";
  return QDir::cleanPath(state + "/CorvaneClient/logs");
}

QString GetLogDir() {
  for (const char* name : {"KVLOG_FILE_DIR", "log_dir"}) {
    const QString chosen = QString::fromLocal8Bit(qgetenv(name));
    if (!chosen.isEmpty()) return QDir::cleanPath(chosen);
  }
  return DefaultLogDir();
}

QString LogExportFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QFileInfo info(desktop);
  if (!desktop.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable()) return QDir::cleanPath(desktop);
  return HomeDir();
}

QString BackupsCurrentLog(const QString&) { return QString(); }

bool IsVirtualScreen(uint32_t displayId, const std::string&) {
  auto list = platform::DisplayList::Get();
  if (!list) return false;
  auto information = list->Information(displayId);
  if (!information) return false;
  // The audio driver's extended display, and the virtual display from macOS 11 on.
  return information->vendor_id == 8183 || information->vendor_id == 505;
}

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QString Isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

QChar DirectionMark() { return QGuiApplication::isRightToLeft() ? QChar(0x200F) : QChar(0x200E); }

QString IsolatedLine(const QString& text) { return DirectionMark() + Isolated(text); }

std::pair<int, bool> WrappedLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  int lines = 0;
  bool fits = true;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    fits = fits && line.naturalTextWidth() <= width;
    ++lines;
  }
  layout.endLayout();
  return {lines, fits};
}

}  // namespace utils

QString GetClientVersion() { return utils::VersionText(QString::fromUtf8(utils::build::kClientVersion)); }

QString GetCommitHash() { return utils::CommitText(QString::fromUtf8(utils::build::kCommitHash)); }

std::string DumpDependenciesInfo() { return utils::DependenciesInfoOf(":/dependencies_info.txt"); }

QString GetIpAddress() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
  }
  return QString();
}

QString Conver::GetRGBAString(const QColor& color) {
  return QString("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QPixmap PixmapToRound(const QPixmap& source, QSize size, int radius, QPen pen) {
  if (source.isNull() || source.width() < 1 || source.height() < 1) return QPixmap();
  const QPixmap scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (scaled.width() < 1 || scaled.height() < 1) {
    KVLOGE(utils::kLogTag, "the image was scaled failed");
    return QPixmap();
  }
  QPixmap out(scaled.size());
  out.fill(Qt::transparent);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, scaled.width(), scaled.height()), radius, radius, Qt::AbsoluteSize);
  QPainter painter(&out);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.setClipPath(path);
  painter.drawPixmap(0, 0, scaled);
  if (pen != QPen(Qt::NoPen)) painter.strokePath(path, pen);
  painter.end();
  return out;
}

QPixmap PixmapToCircle(const QPixmap& source, QSize size) {
  if (source.isNull()) return QPixmap();
  const QPixmap scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const int side = std::max(scaled.width(), scaled.height());
  if (side < 1) return QPixmap();
  QPixmap out(side, side);
  out.fill(Qt::transparent);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, side, side), side / 2, side / 2);
  QPainter painter(&out);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.setClipPath(path);
  painter.fillPath(path, QBrush(Qt::white));
  if (scaled.width() > scaled.height()) {
    painter.drawPixmap(0, (side - scaled.height()) / 2, scaled);
  } else {
    painter.drawPixmap((side - scaled.width()) / 2, 0, scaled);
  }
  painter.end();
  return out;
}

void QuitAppWithRestartRet() { QCoreApplication::exit(kRestartExitCode); }

void RestartApp(const QString& program) {
  KVLOGI(utils::kLogTag, "Restart app {}", program.toStdString());
  QProcess::startDetached(program, QStringList());
}

double GetCurentScale() {
  KVLOGI(utils::kLogTag, "scale is: {}", 1);
  return 1.0;
}

double GetOriginFactorRatio() {
  static const double ratio = GetCurentScale();
  return ratio;
}

double ScaleCache() { return 1.0; }
int ScaleRadius(int radius) { return radius; }
void ScaleWindow(QWidget*) {}
