// Small shared helpers of the application: the build's identity, the host's
// first IPv4 address, style colours, round and circular pixmaps, fixed
// platform answers, the restart, the (fixed) user-interface scale, log
// folders and the virtual-display test.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>

class QWidget;

// The exit code with which the event loop asks for a restart.
inline constexpr int kRestartExitCode = 101;

QString GetClientVersion();
// The first 6 characters of the commit constant, or "Unknown".
QString GetCommitHash();
// The build's dependency list with each package's date on its line; "" when
// the resource cannot be read.
std::string DumpDependenciesInfo();
// The first IPv4 address of the host's up interfaces, loopback included; "".
QString GetIpAddress();

class Conver {
 public:
  // "rgba(r,g,b,a)" with components 0 to 255.
  static QString GetRGBAString(const QColor& color);
};

QPixmap PixmapToRound(const QPixmap& source, QSize size, int radius, QPen pen);
QPixmap PixmapToCircle(const QPixmap& source, QSize size);

void QuitAppWithRestartRet();
// Starts the program detached, without arguments; the outcome is not checked.
void RestartApp(const QString& program);

double GetCurentScale();
// GetCurentScale's answer of the first call.
double GetOriginFactorRatio();
double ScaleCache();
int ScaleRadius(int radius);
void ScaleWindow(QWidget* window);

namespace utils {

// False on this platform, unless a ScopedSupportP2p says otherwise.
bool IsSupportP2p();
// While it lives, IsSupportP2p answers the given value; the previous answer
// comes back when it ends.
class ScopedSupportP2p {
 public:
  explicit ScopedSupportP2p(bool supported = false);
  ~ScopedSupportP2p();
  ScopedSupportP2p(const ScopedSupportP2p&) = delete;
  ScopedSupportP2p& operator=(const ScopedSupportP2p&) = delete;

 private:
  int previous_;
};
bool IsSupportBLE();
// Width / height times 10, rounded down, is 23.
bool IsAspectRatio23(int width, int height);
// The user's home: HOME when it is an absolute path, else the password
// database's entry for the user (root started without HOME), else "/".
QString HomeDir();
// The program's own log folder when nothing chooses another:
// $XDG_STATE_HOME/CorvaneClient/logs, or ~/.local/state/CorvaneClient/logs
// when XDG_STATE_HOME is unset, empty or relative (HomeDir()).
QString DefaultLogDir();
// The folder the program's logger writes: KVLOG_FILE_DIR, then log_dir (the
// logger's own variables, first set and non-empty wins), else DefaultLogDir().
QString GetLogDir();
// Where an exported log archive goes: the user's desktop folder (the
// xdg-user-dirs setting XDG_DESKTOP_DIR, ~/Desktop without one) when it is an
// absolute path to a folder the user may write, else HomeDir().
QString LogExportFolder();
QString BackupsCurrentLog(const QString& path);
// True for the displays of the audio driver and of the virtual display (vendors 8183 and 505).
bool IsVirtualScreen(uint32_t displayId, const std::string& name);
// A tooltip that shows the text as it is, for text from outside (file names,
// receiver names): Qt renders a tooltip that looks like markup as rich text,
// so such a text comes back escaped, blanks kept.
QString PlainToolTip(const QString& text);
// Outside text as one line of its own in the interface's direction, the text
// one run (a first-strong isolate) inside it: a right-to-left name neither
// turns the line around nor is reordered with what stands beside it.
QString IsolatedLine(const QString& text);
// Outside text as one run (first-strong isolate) inside a line of ours.
QString Isolated(const QString& text);
// Starts a line in the interface's direction: without it the first strong
// letter decides, and a right-to-left name would turn the whole line around.
QChar DirectionMark();
// The lines the text takes at that width in that font, breaking only between
// words, and whether every line fits the width.
std::pair<int, bool> WrappedLines(const QString& text, const QFont& font, int width);

// The forms of the build constants, for any constant.
QString VersionText(const QString& constant);
QString CommitText(const QString& constant);
// DumpDependenciesInfo over any file or resource.
std::string DependenciesInfoOf(const QString& path);

}  // namespace utils
