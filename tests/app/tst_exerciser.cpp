// Every window exercised at random. From the main window the run opens the program's windows and
// acts in them with their own controls, found by type: buttons, menu items, pop-up menus, edits
// typed with hostile texts, tabs, grid cells, keys, drops of files, window sizes. Every question
// is answered by a seeded prompter with the files of a small corpus of real-looking files, paths
// in a scratch folder and random choices. After every action the program must still be running,
// its event loop must answer, its windows must paint, no exception may escape, and no text it
// shows may read as a not-a-number or an infinity.
//
// A run is repeatable: the seed alone decides every action and every answer. By default a few
// fixed seeds run a bounded number of actions each. The environment asks for more:
//   STATORIUM_EXERCISE_SEED=S          the run of seed S (and the first seed of a timed run)
//   STATORIUM_EXERCISE_ACTIONS=N       actions per run
//   STATORIUM_EXERCISE_SECONDS=T       runs of seeds S, S+1, ... until T seconds have passed
//   STATORIUM_EXERCISE_REPLAY=S:N      the first N actions of seed S, each printed as it starts
//   STATORIUM_EXERCISE_HANG_SECONDS=H  an action that takes longer counts as a hang (60)
// A failure prints the seed and the actions that led to it, with the REPLAY value that repeats
// them; a crash or a hang prints the same from a signal handler or a watchdog thread.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "charts/chartview.h"
#include "checks/paramscheck.h"
#include "dialogs/seriescreation.h"
#include "tests/support/appfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/windowtexts.h"

using statorium::test::showsNonFinite;

namespace {

// ---- Settings ----------------------------------------------------------------------------------

/// The runs of the plain test: a minute or less on the 2-core machine, the leak-checked pass too.
constexpr quint64 kDefaultSeeds[] = {1, 2, 3, 4, 5, 6};
constexpr int kDefaultActions = 150;

/// Typed sizes the windows accept and then work on for minutes, with a progress display whose
/// Cancel the scripted prompter presses only now and then: kept moderate here so that a run of
/// actions stays within its time. That such runs answer and stop is tested by the windows' own
/// tests; what cannot work (a class count beyond the values, a run beyond the memory) is
/// refused at once and is typed here as it comes. A window, an edit, and the largest value
/// typed there.
struct TCapped {
  const char* window;
  const char* edit;
  double largest;
};
constexpr TCapped kCappedLongRuns[] = {
    {"frmParamsCheck", "eCount", 1000},
    {"frmParamsCheck", "eCheckCount", 100},
    {"frmSeriesCreation", "eCount", 100000},
};

/// Edits whose text is a name the program shows back as typed (a statobject's name): the words
/// "nan" and "inf" typed there would read as values wherever the name is shown.
struct TNameEdit {
  const char* window;
  const char* edit;
};
constexpr TNameEdit kNameEdits[] = {{"frmCreateStatObj", "objname"}};

/// Texts typed into edits and given as answers: ordinary ones, and hostile ones that the
/// program must refuse quickly or take in its stride.
const char* const kOrdinaryNumbers[] = {"1",   "2",  "3",    "5",    "7",    "10",  "12",   "20",
                                        "30",  "50", "100",  "0.05", "0.1",  "0.5", "0.95", "1.5",
                                        "2.5", "-2", "-0.5", "4.2",  "10.5", "200"};
const char* const kHostileTexts[] = {
    "1e308", "-1e308", "-0",         "10^8",        "100000000",
    "",      "abc",    "1e-320",     "1e4000",      "-1e-4000",
    "nan",   "inf",    "-inf",       "0x1A",        "1,5",
    "1.5.5", " 3 ",    "2147483648", "-2147483649", "99999999999999999999",
    "0",     "-1",     "1e-5",       "1e",          "e5",
    "+",     "-",      ".",          "\xd9\xa3",    "\xef\xbc\x91\xef\xbc\x92"};
const char* const kPictureSizes[] = {
    "800x600", "640x480", "1x1",       "0x0",     "100000x100000", "abc",         "1e308x2",
    "",        "-5x10",   "300 x 200", "200x150", "4000x1",        "2147483647x2"};

// ---- Seeded choices ----------------------------------------------------------------------------

/// The run's dice: splitmix64, the same numbers from the same seed on every machine and library.
class TDice {
 public:
  explicit TDice(quint64 seed) : m_state(seed) {}
  quint64 next() {
    quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  /// 0 ... n - 1 (0 when n is 0).
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool percent(int p) { return below(100) < p; }
  template <class T>
  const T& pick(const QList<T>& list) {
    return list[below(static_cast<int>(list.size()))];
  }

 private:
  quint64 m_state;
};

// ---- What a crash or a hang prints -------------------------------------------------------------

// The last actions of the run, kept as plain bytes that a signal handler and the watchdog
// thread can write without taking a lock or allocating.
char g_tail[48 * 1024];
std::atomic<size_t> g_tailLength{0};

void writeAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void writeText(const char* text) {
  writeAll(text, std::strlen(text));
}

void writeTail(const char* headline) {
  writeText(headline);
  writeAll(g_tail, g_tailLength.load());
}

extern "C" void onCrash(int signal) {
  const char* name = signal == SIGSEGV   ? "SIGSEGV"
                     : signal == SIGABRT ? "SIGABRT"
                     : signal == SIGFPE  ? "SIGFPE"
                     : signal == SIGBUS  ? "SIGBUS"
                                         : "SIGILL";
  writeText("\n*** exerciser: the program crashed with ");
  writeText(name);
  writeTail(" during the last action below.\n");
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

/// Ends the process when one action takes longer than the bound: a hang, or work the program
/// should have refused. Runs in its own thread; the actions are chosen without it.
class TWatchdog {
 public:
  TWatchdog() : m_thread([this] { watch(); }) {}
  ~TWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  /// The bound starts again from now.
  void arm(int seconds) {
    m_progress = 0;
    m_deadline = now() + seconds * 1000LL;
  }
  void disarm() { m_deadline = 0; }
  /// A progress display reported a step: the program works rather than waits.
  void progressed() { ++m_progress; }

 private:
  static long long now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      m_wake.wait_for(lock, std::chrono::seconds(1));
      const long long deadline = m_deadline;
      if (m_stop || deadline == 0 || now() < deadline) continue;
      char headline[200];
      std::snprintf(headline, sizeof headline,
                    "\n*** exerciser: the last action below did not end within the bound "
                    "(%d progress steps reported meanwhile).\n",
                    m_progress.load());
      writeTail(headline);
      std::_Exit(3);
    }
  }

  std::atomic<long long> m_deadline{0};
  std::atomic<int> m_progress{0};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::thread m_thread;
};

// ---- The corpus --------------------------------------------------------------------------------

/// Copies the files under each of `roots` (a subfolder name and a folder) into that subfolder of
/// `folder` and returns the copies sorted by path.
QStringList copyCorpus(const QString& folder, const QList<QPair<QString, QString>>& roots) {
  QStringList copies;
  for (const auto& [name, root] : roots) {
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      const QString from = it.next();
      // The names turn up in captions and messages, where "infinity" would read as a value.
      const QString to = folder + "/" + name + "/" +
                         QDir(root).relativeFilePath(from).replace(QLatin1String("infinity"),
                                                                   QLatin1String("unbounded"));
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(from, to);
      QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      copies << to;
    }
  }
  copies.sort();
  return copies;
}

/// The name patterns of a file dialog's filter ("Data (*.txt *.csv);;Any (*)"), by group.
QList<QStringList> filterPatterns(const QString& filter) {
  QList<QStringList> groups;
  static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
  for (const QString& group : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = inParentheses.match(group);
    if (m.hasMatch()) groups << m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  return groups;
}

bool matchesAny(const QString& path, const QStringList& patterns) {
  const QString name = QFileInfo(path).fileName();
  for (const QString& p : patterns)
    if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                           QRegularExpression::CaseInsensitiveOption)
            .match(name)
            .hasMatch())
      return true;
  return false;
}

// ---- Names -------------------------------------------------------------------------------------

QString nameOf(const QObject* o) {
  if (!o) return QStringLiteral("(none)");
  QString name = o->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(o->metaObject()->className());
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(o)) text = b->text();
  if (auto* a = qobject_cast<const QAction*>(o)) text = a->text();
  text.remove(QLatin1Char('&'));
  return text.isEmpty() ? name : name + " '" + text + "'";
}

QString quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

/// True for the parts of a compound control (the arrows of a spin box, the buttons of a tab
/// bar, a scroll bar's): a user reaches them through the control itself.
bool insideCompound(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QScrollBar*>(p) ||
        qobject_cast<const QHeaderView*>(p))
      return true;
  return false;
}

/// A control of `window` the user can reach now.
bool reachable(const QWidget* w, const QWidget* window) {
  return w->window() == window && w->isVisible() && w->isEnabled() &&
         !w->objectName().startsWith(QLatin1String("qt_")) && !insideCompound(w, window);
}

// ---- The run -----------------------------------------------------------------------------------

class TExerciser;

/// The scripted prompter with its answers drawn from the run's dice as each question comes.
class TExercisePrompter : public TFakePrompter {
 public:
  TExerciser* exerciser = nullptr;

  QString getOpenFileName(QWidget* parent, const TFileDialogOptions& options) override;
  QStringList getOpenFileNames(QWidget* parent, const TFileDialogOptions& options) override;
  QString getSaveFileName(QWidget* parent, const TFileDialogOptions& options) override;
  bool inputQuery(QWidget* parent, const QString& title, const QString& prompt,
                  QString& text) override;
  bool askYesNo(QWidget* parent, const QString& text) override;
  SaveAnswer askSave(QWidget* parent, const QString& text) override;
  int execDialog(QDialog* dialog) override;
  std::optional<int> chooseItem(QWidget* parent, const QString& title, const QString& caption,
                                const QStringList& items, int initial) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  std::unique_ptr<TProgress> startProgress(QWidget* parent, const QString& text,
                                           int maximum) override;
};

/// One seeded run over a started application.
class TExerciser {
 public:
  TExerciser(quint64 seed, int actions, bool verbose, TApplicationWindows& windows,
             TExercisePrompter& prompter, TWatchdog& watchdog, const QString& scratch,
             const QList<QPair<QString, QString>>& corpus, int hang)
      : m_seed(seed),
        m_actions(actions),
        m_verbose(verbose),
        m_dice(seed),
        m_windows(windows),
        m_prompter(prompter),
        m_watchdog(watchdog),
        m_hangSeconds(hang) {
    m_scratch = QDir(scratch).canonicalPath();
    m_paths.setPattern(QRegularExpression::escape(m_scratch) + "[^\\s\"]*");
    m_corpus = copyCorpus(m_scratch + "/corpus", corpus);
    m_out = m_scratch + "/out";
    QDir().mkpath(m_out);
    m_prompter.exerciser = this;
    // The series are written into the scratch folder and drawn from the seed.
    m_windows.frmSeriesCreation->setDataFolder(m_scratch + "/series");
    m_windows.frmSeriesCreation->setRandomSeed(seed);
    m_windows.frmParamsCheck->setRandomSeed(seed);
    // A window that asks through a dialog of its own instead of the prompter blocks a user's
    // run in a modal loop; this timer only runs inside such a loop.
    m_sentinel.setInterval(200);
    QObject::connect(&m_sentinel, &QTimer::timeout, [this] { closeStrayModal(); });
    m_sentinel.start();
  }
  ~TExerciser() { m_prompter.exerciser = nullptr; }

  /// Runs the actions from the main window; returns the first fault found, empty when none.
  QString run() {
    TfrmMain* main = m_windows.frmMain.get();
    publishTail();
    while (m_done < m_actions && m_fault.isEmpty()) {
      QWidget* window = main;
      QWidget* manual = main->findChild<QWidget*>(QStringLiteral("frmManual"));
      if (manual && manual->isVisible() && m_dice.percent(25)) window = manual;
      if (!main->isVisible()) {
        note(QStringLiteral("the main window was hidden; shown again"));
        main->show();
      }
      act(window);
    }
    m_watchdog.disarm();
    return m_fault;
  }

  const QStringList& log() const { return m_log; }
  int done() const { return m_done; }
  /// Actions per window, for the summary of a long run.
  const std::map<QString, int>& visits() const { return m_visits; }
  /// The error boxes shown, by text, for the summary of a long run.
  const std::map<QString, int>& errorsShown() const { return m_errors; }

  // ---- Answers to the prompter ----

  QString openFileAnswer(const TFileDialogOptions& o) {
    if (m_dice.percent(8)) return answered("open file", QString());
    if (m_dice.percent(3)) return answered("open file", m_out + "/missing.txt");
    if (m_dice.percent(2)) return answered("open file", m_scratch + "/corpus");
    return answered("open file", corpusFile(o.filter));
  }
  QStringList openFilesAnswer(const TFileDialogOptions& o) {
    QStringList files;
    if (!m_dice.percent(8))
      for (int n = m_dice.between(1, 4); n > 0; --n) files << corpusFile(o.filter);
    QStringList shown;
    for (const QString& f : files) shown << relative(f);
    note("answer open files: " + (files.isEmpty() ? QStringLiteral("(cancel)") : shown.join(" ")));
    return files;
  }
  QString saveFileAnswer(const TFileDialogOptions& o) {
    if (m_dice.percent(8)) return answered("save file", QString());
    if (m_dice.percent(3)) return answered("save file", m_out + "/no-such-folder/x.txt");
    if (m_dice.percent(3)) return answered("save file", m_out);
    if (!m_saved.isEmpty() && m_dice.percent(10))
      return answered("save file", m_dice.pick(m_saved));
    QStringList suffixes;
    for (const QStringList& group : filterPatterns(o.filter))
      for (const QString& p : group)
        if (p.startsWith(QLatin1String("*.")) && p.size() > 2) suffixes << p.mid(2);
    QString suffix = suffixes.isEmpty() ? o.defaultSuffix : m_dice.pick(suffixes);
    QString path = m_out + "/" + QString::number(++m_saves);
    if (!suffix.isEmpty()) path += "." + suffix;
    m_saved << path;
    return answered("save file", path);
  }
  std::optional<QString> inputAnswer(const QString& prompt) {
    if (m_dice.percent(8)) {
      note(QStringLiteral("answer input: (cancel)"));
      return std::nullopt;
    }
    const QString text =
        prompt.contains(QLatin1String("size"), Qt::CaseInsensitive)
            ? QString::fromUtf8(kPictureSizes[m_dice.below(std::size(kPictureSizes))])
            : typedText();
    note("answer input: " + quoted(text));
    return text;
  }
  bool yesNoAnswer() {
    const bool yes = m_dice.percent(50);
    note(yes ? QStringLiteral("answer: yes") : QStringLiteral("answer: no"));
    return yes;
  }
  SaveAnswer saveAnswer() {
    const int d = m_dice.below(3);
    const SaveAnswer a = d == 0 ? SaveAnswer::Save : d == 1 ? SaveAnswer::Discard : SaveAnswer::Cancel;
    note(a == SaveAnswer::Save      ? QStringLiteral("answer: save")
         : a == SaveAnswer::Discard ? QStringLiteral("answer: discard")
                                    : QStringLiteral("answer: cancel"));
    return a;
  }
  std::optional<int> choiceAnswer(const QStringList& items) {
    if (items.isEmpty() || m_dice.percent(10)) {
      note(QStringLiteral("answer choice: (cancel)"));
      return std::nullopt;
    }
    const int chosen = m_dice.below(static_cast<int>(items.size()));
    note("answer choice: " + items[chosen]);
    return chosen;
  }
  std::optional<QColor> colorAnswer() {
    if (m_dice.percent(15)) return std::nullopt;
    return QColor::fromRgb(m_dice.below(256), m_dice.below(256), m_dice.below(256));
  }
  /// The step at which a progress display answers "cancel", if it does.
  std::optional<int> cancelAt(int maximum) {
    if (!m_dice.percent(5)) return std::nullopt;
    const int at = m_dice.between(0, std::max(0, maximum));
    note("answer progress: cancel at " + QString::number(at));
    return at;
  }
  void progressed() { m_watchdog.progressed(); }

  /// A window shown modally: the run acts in it until it closes itself, its share of the actions
  /// is spent, or the run ends; then the user closes it.
  int exerciseDialog(QDialog* dialog) {
    note("window opens: " + nameOf(dialog));
    m_stack << dialog;
    dialog->activateWindow();
    QCoreApplication::processEvents();
    // A window opened from another (a selection, a transformation) gets fewer actions, so that
    // the run goes on with the work that asked for it.
    const int share = m_dice.between(1, m_stack.size() > 1 ? 12 : 30);
    for (int i = 0; i < share && m_done < m_actions && m_fault.isEmpty() && dialog->isVisible();
         ++i)
      act(dialog);
    if (dialog->isVisible() && m_fault.isEmpty() && m_done < m_actions && m_dice.percent(50)) {
      // Enter presses the window's default button, where it has one.
      note(QStringLiteral("key Enter to leave the window"));
      m_watchdog.arm(m_hangSeconds);
      QTest::keyClick(dialog, Qt::Key_Return);
    }
    if (dialog->isVisible()) {
      const bool byKey = m_dice.percent(40);
      note(QStringLiteral("window closed with ") +
           (byKey ? QStringLiteral("Escape") : QStringLiteral("its close button")));
      if (byKey)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        dialog->close();
      if (dialog->isVisible()) dialog->reject();
    }
    m_stack.removeAll(dialog);
    // The action that opened the window goes on with a bound of its own.
    m_watchdog.arm(m_hangSeconds);
    return dialog->result();
  }
  bool onStack(const QDialog* dialog) const {
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [&](const QPointer<QDialog>& d) { return d == dialog; });
  }
  void note(const QString& line) {
    m_log << "      " + line;
    if (m_verbose) std::fprintf(stderr, "      %s\n", qPrintable(line));
    publishTail();
  }

 private:
  // ---- Kinds of action ----

  enum Kind { Click, Menu, Edit, Tab, Grid, ContextMenu, Key, Choice, Resize, Drop, Close };
  struct TKindWeight {
    Kind kind;
    int weight;
  };

  /// One action in `window`: a kind drawn by weight among those the window offers now, then a
  /// control of that kind, then what to do with it; then the checks.
  void act(QWidget* window) {
    ++m_done;
    ++m_visits[window->objectName()];
    const bool dialog = qobject_cast<QDialog*>(window) != nullptr;
    const QList<QAbstractButton*> buttons = controls<QAbstractButton>(window);
    const QList<QAction*> actions = menuActions(window);
    QList<QWidget*> edits;
    for (QLineEdit* e : controls<QLineEdit>(window))
      if (!e->isReadOnly()) edits << e;
    for (QAbstractSpinBox* s : controls<QAbstractSpinBox>(window))
      if (!s->isReadOnly()) edits << s;
    QList<QTabWidget*> tabs;
    for (QTabWidget* t : controls<QTabWidget>(window))
      if (t->count() > 1) tabs << t;
    QList<QAbstractItemView*> grids;
    for (QAbstractItemView* v : controls<QAbstractItemView>(window))
      if (!qobject_cast<QHeaderView*>(v) && v->model() && v->model()->rowCount() > 0 &&
          v->model()->columnCount() > 0)
        grids << v;
    QList<QWidget*> menus;
    for (QWidget* w : controls<QWidget>(window))
      if (w->contextMenuPolicy() == Qt::CustomContextMenu) menus << w;
    QList<QWidget*> choices;
    for (QComboBox* c : controls<QComboBox>(window))
      if (c->count() > 0) choices << c;
    for (QSlider* s : controls<QSlider>(window)) choices << s;

    const bool isMain = window == m_windows.frmMain.get();
    const TKindWeight weights[] = {
        {Click, buttons.isEmpty() ? 0 : 30},
        {Menu, actions.isEmpty() ? 0 : (isMain ? 35 : 18)},
        {Edit, edits.isEmpty() ? 0 : 16},
        {Tab, tabs.isEmpty() ? 0 : 7},
        {Grid, grids.isEmpty() ? 0 : 10},
        {ContextMenu, menus.isEmpty() ? 0 : 6},
        {Key, 5},
        {Choice, choices.isEmpty() ? 0 : 4},
        {Resize, 2},
        {Drop, window->acceptDrops() ? 2 : 0},
        {Close, dialog || !isMain ? 2 : 0},
    };
    int total = 0;
    for (const TKindWeight& k : weights) total += k.weight;
    int roll = m_dice.below(total);
    Kind kind = Key;
    for (const TKindWeight& k : weights) {
      if (roll < k.weight) {
        kind = k.kind;
        break;
      }
      roll -= k.weight;
    }

    const QString where = window->objectName() + ": ";
    try {
      switch (kind) {
        case Click: {
          QAbstractButton* b = m_dice.pick(buttons);
          begin(where + "click " + nameOf(b));
          b->click();
          break;
        }
        case Menu: {
          QAction* a = m_dice.pick(actions);
          begin(where + "menu " + nameOf(a));
          a->trigger();
          break;
        }
        case Edit:
          type(window, m_dice.pick(edits), where);
          break;
        case Tab: {
          QTabWidget* t = m_dice.pick(tabs);
          const int page = m_dice.below(t->count());
          const QString action =
              where + "tab " + nameOf(t) + " page " + t->tabText(page).remove('&');
          begin(action);
          t->setCurrentIndex(page);
          break;
        }
        case Grid:
          useGrid(window, m_dice.pick(grids), where);
          break;
        case ContextMenu:
          popUp(window, m_dice.pick(menus), where);
          break;
        case Key:
          pressKey(window, where);
          break;
        case Choice:
          choose(m_dice.pick(choices), where);
          break;
        case Resize: {
          const QSize size(m_dice.between(1, 1900), m_dice.between(1, 1300));
          const QString action =
              where + QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height());
          begin(action);
          window->resize(size);
          break;
        }
        case Drop:
          drop(window, where);
          break;
        case Close:
          begin(where + "close the window");
          window->close();
          break;
      }
    } catch (const std::exception& e) {
      fault(QStringLiteral("an exception escaped the action: ") + e.what());
    } catch (...) {
      fault(QStringLiteral("an exception escaped the action"));
    }
    closePopups();
    check();
  }

  template <class T>
  QList<T*> controls(QWidget* window) const {
    QList<T*> found;
    for (T* c : window->findChildren<T*>())
      if (reachable(c, window)) found << c;
    return found;
  }

  /// The items of the window's menu bar as the user finds them (each menu told that it is about
  /// to show, so that it updates its items), and the window's own keyboard commands.
  QList<QAction*> menuActions(QWidget* window) const {
    QList<QAction*> found;
    const std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& list) {
      for (QAction* a : list) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || found.contains(a)) continue;
        if (QMenu* m = a->menu()) {
          emit m->aboutToShow();
          collect(m->actions());
        } else if (!excluded(window, a)) {
          found << a;
        }
      }
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
      if (bar->window() == window && bar->isVisible()) collect(bar->actions());
    collect(window->actions());
    return found;
  }

  /// Main's "Close" ends the program; the run goes on without it.
  bool excluded(QWidget* window, QAction* a) const {
    return window == m_windows.frmMain.get() && a->objectName() == QLatin1String("close1");
  }

  /// Types a text into an edit or a spin box, then confirms it with Enter, leaves it with Tab or
  /// leaves it typed.
  void type(QWidget* window, QWidget* edit, const QString& where) {
    QString text = typedText();
    for (const TNameEdit& n : kNameEdits)
      if (window->objectName() == QLatin1String(n.window) &&
          edit->objectName() == QLatin1String(n.edit) && showsNonFinite(text.toStdString()))
        text = QStringLiteral("name");
    for (const TCapped& c : kCappedLongRuns) {
      bool ok = false;
      const double v =
          QString(text).replace(QLatin1String("10^8"), QLatin1String("1e8")).toDouble(&ok);
      if (window->objectName() == QLatin1String(c.window) &&
          edit->objectName() == QLatin1String(c.edit) && ok && std::isfinite(v) && v > c.largest &&
          v < 1e10)
        text = QString::number(c.largest);
    }
    const int confirm = m_dice.below(100);
    begin(where + "type " + quoted(text) + " into " + nameOf(edit) +
          (confirm < 60   ? QStringLiteral(", Enter")
           : confirm < 85 ? QStringLiteral(", Tab")
                          : QString()));
    m_typed[edit].insert(text);
    for (QLineEdit* inner : edit->findChildren<QLineEdit*>()) m_typed[inner].insert(text);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeKeys(edit, text);
    if (confirm < 60)
      QTest::keyClick(edit, Qt::Key_Return);
    else if (confirm < 85)
      QTest::keyClick(edit, Qt::Key_Tab);
  }

  /// Types `text` key by key; a character without a key of its own (a digit of another script)
  /// comes as the text of an unnamed key, as an input method sends it.
  static void typeKeys(QWidget* target, const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
        QTest::keyClick(target, c.toLatin1());
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
      }
    }
  }

  QString typedText() {
    if (m_dice.percent(35))
      return QString::fromUtf8(kHostileTexts[m_dice.below(std::size(kHostileTexts))]);
    return QString::fromLatin1(kOrdinaryNumbers[m_dice.below(std::size(kOrdinaryNumbers))]);
  }

  /// Clicks, double-clicks or shift-clicks a cell, ticks a checkable one, clicks a column
  /// caption or selects everything.
  void useGrid(QWidget* window, QAbstractItemView* view, const QString& where) {
    QAbstractItemModel* model = view->model();
    const QModelIndex cell =
        model->index(m_dice.below(model->rowCount()), m_dice.below(model->columnCount()));
    const int how = m_dice.below(6);
    const QString at = QStringLiteral(" (%1, %2)").arg(cell.row()).arg(cell.column());
    view->scrollTo(cell);
    const QPoint centre = view->visualRect(cell).center();
    switch (how) {
      case 0:
        begin(where + "click cell" + at + " of " + nameOf(view));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        break;
      case 1: {
        const QModelIndex other =
            model->index(m_dice.below(model->rowCount()), m_dice.below(model->columnCount()));
        begin(where + "click cell" + at +
              QStringLiteral(" and shift-click (%1, %2) of ").arg(other.row()).arg(other.column()) +
              nameOf(view));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        view->scrollTo(other);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view->visualRect(other).center());
        break;
      }
      case 2:
        begin(where + "double-click cell" + at + " of " + nameOf(view));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        break;
      case 3:
        if (model->flags(cell) & Qt::ItemIsUserCheckable) {
          const bool checked = model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked;
          begin(where + (checked ? "untick" : "tick") + " cell" + at + " of " + nameOf(view));
          model->setData(cell, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else {
          begin(where + "click cell" + at + " of " + nameOf(view));
          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        }
        break;
      case 4: {
        auto* table = qobject_cast<QTableView*>(view);
        QHeaderView* header = table ? table->horizontalHeader() : nullptr;
        if (header && header->isVisible()) {
          const int x = header->sectionViewportPosition(cell.column()) +
                        header->sectionSize(cell.column()) / 2;
          begin(where + "click caption of column " + QString::number(cell.column()) + " of " +
                nameOf(view));
          QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                            QPoint(x, header->height() / 2));
        } else {
          begin(where + "select all of " + nameOf(view));
          view->selectAll();
        }
        break;
      }
      default:
        begin(where + "select all of " + nameOf(view));
        view->selectAll();
        break;
    }
  }

  /// A right click on a control with a pop-up menu, then one of the menu's items.
  void popUp(QWidget* window, QWidget* control, const QString& where) {
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* target = area ? area->viewport() : control;
    QPoint at(m_dice.below(std::max(1, target->width())),
              m_dice.below(std::max(1, target->height())));
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (view && view->model() && view->model()->rowCount() > 0 &&
        view->model()->columnCount() > 0) {
      const QModelIndex cell = view->model()->index(m_dice.below(view->model()->rowCount()),
                                                    m_dice.below(view->model()->columnCount()));
      view->scrollTo(cell);
      at = view->visualRect(cell).center();
    }
    const int pick = m_dice.below(1000);
    const QString action =
        where +
        QStringLiteral("right-click %1 at (%2, %3)").arg(nameOf(control)).arg(at.x()).arg(at.y());
    begin(action);
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      note(QStringLiteral("no pop-up menu"));
      return;
    }
    QList<QAction*> items;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !a->menu()) items << a;
    menu->close();
    if (items.isEmpty()) {
      note(QStringLiteral("the pop-up menu has nothing to choose"));
      return;
    }
    QAction* chosen = items[pick % items.size()];
    note("choose " + nameOf(chosen));
    chosen->trigger();
  }

  void pressKey(QWidget* window, const QString& where) {
    struct TKey {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* name;
    };
    static const TKey keys[] = {
        {Qt::Key_Return, {}, "Enter"},
        {Qt::Key_Escape, {}, "Escape"},
        {Qt::Key_Delete, {}, "Delete"},
        {Qt::Key_Backspace, {}, "Backspace"},
        {Qt::Key_Tab, {}, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Up, {}, "Up"},
        {Qt::Key_Down, {}, "Down"},
        {Qt::Key_Left, {}, "Left"},
        {Qt::Key_Right, {}, "Right"},
        {Qt::Key_PageDown, {}, "PageDown"},
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
        {Qt::Key_Space, {}, "Space"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
        {Qt::Key_F1, {}, "F1"},
        {Qt::Key_7, {}, "7"},
    };
    const TKey& k = keys[m_dice.below(std::size(keys))];
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    begin(where + "key " + k.name + " in " + nameOf(target));
    QTest::keyClick(target, k.key, k.modifiers);
    // A key that edits the text leaves the user's text there, not the program's.
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (edit && m_typed.contains(edit) && k.modifiers == Qt::NoModifier &&
        (k.key == Qt::Key_Space || k.key == Qt::Key_7 || k.key == Qt::Key_Backspace ||
         k.key == Qt::Key_Delete))
      m_typed[edit].insert(edit->text());
  }

  void choose(QWidget* control, const QString& where) {
    if (auto* c = qobject_cast<QComboBox*>(control)) {
      const int i = m_dice.below(c->count());
      begin(where + "choose " + quoted(c->itemText(i)) + " in " + nameOf(c));
      c->setCurrentIndex(i);
      emit c->activated(i);
    } else if (auto* s = qobject_cast<QSlider*>(control)) {
      const int v = m_dice.between(s->minimum(), s->maximum());
      begin(where + "slide " + nameOf(s) + " to " + QString::number(v));
      s->setSliderPosition(v);
    }
  }

  void drop(QWidget* window, const QString& where) {
    QList<QUrl> urls;
    QStringList names;
    for (int n = m_dice.between(1, 3); n > 0; --n) {
      const QString f = m_dice.pick(m_corpus);
      urls << QUrl::fromLocalFile(f);
      names << QFileInfo(f).fileName();
    }
    begin(where + "drop " + names.join(QLatin1Char(' ')));
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &dropEvent);
  }

  // ---- Checks ----

  void begin(const QString& line) {
    const QString entry = QStringLiteral("#%1 %2").arg(m_done).arg(line);
    m_log << entry;
    if (m_verbose) std::fprintf(stderr, "%s\n", qPrintable(entry));
    publishTail();
    m_watchdog.arm(m_hangSeconds);
  }

  void fault(const QString& what) {
    if (m_fault.isEmpty()) m_fault = what;
    note("FAULT: " + what);
  }

  /// After every action: the event loop answers, the windows paint, and nothing shown or said
  /// reads as a not-a-number or an infinity.
  void check() {
    try {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      QEventLoop loop;
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
      loop.exec();
      for (QWidget* w : shownWindows()) w->grab();
    } catch (const std::exception& e) {
      fault(QStringLiteral("an exception escaped the event loop or painting: ") + e.what());
    } catch (...) {
      fault(QStringLiteral("an exception escaped the event loop or painting"));
    }
    for (QWidget* w : shownWindows())
      for (const QString& text : nonFiniteTexts(w)) fault("shows a non-finite value: " + text);
    const auto said = [&](const QStringList& list, int& seen, const char* what) {
      for (; seen < list.size(); ++seen) {
        const QString& text = list[seen];
        note(QString::fromLatin1(what) + ": " + text.left(300).replace('\n', " | "));
        if (showsNonFinite(withoutTyped(withoutPaths(text)).toStdString()))
          fault("says a non-finite value: " + text);
      }
    };
    const int errorsBefore = m_seenErrors;
    said(m_prompter.messages, m_seenMessages, "message");
    said(m_prompter.errors, m_seenErrors, "error");
    for (int i = errorsBefore; i < m_prompter.errors.size(); ++i)
      ++m_errors[m_prompter.errors[i].left(120)];
    m_watchdog.disarm();
  }

  /// `text` with the paths into the scratch folder left out: their names are the user's (a
  /// series goes into a folder named by the size as typed, "inf" too), not the program's values.
  QString withoutPaths(QString text) const {
    return text.replace(m_paths, QStringLiteral("<file>"));
  }

  /// `text` with the texts the run typed left out where a message quotes them: `α "inf" is not
  /// a number` names the user's text, not a value the program computed.
  QString withoutTyped(QString text) const {
    for (const QSet<QString>& typed : m_typed)
      for (const QString& t : typed)
        if (!t.isEmpty()) text.replace('"' + t + '"', QStringLiteral("<typed>"));
    return text;
  }

  /// The windows shown: the main window, the manual when shown, and the modal ones open.
  QList<QWidget*> shownWindows() const {
    QList<QWidget*> shown;
    TfrmMain* main = m_windows.frmMain.get();
    if (main->isVisible()) shown << main;
    if (QWidget* manual = main->findChild<QWidget*>(QStringLiteral("frmManual")))
      if (manual->isVisible()) shown << manual;
    for (const QPointer<QDialog>& d : m_stack)
      if (d && d->isVisible()) shown << d.data();
    return shown;
  }

  /// The texts of `window` (not of the windows inside it) that read as a not-a-number or an
  /// infinity: caption, hints, labels, buttons, group and tab captions, edits, memos, lists,
  /// grid cells and captions (large grids in their first and last rows) and the charts' points,
  /// titles and axes as last drawn. The manual's own text is documentation, not results.
  QStringList nonFiniteTexts(QWidget* window) const {
    QStringList found;
    const auto look = [&](const QObject* where, const QString& text) {
      if (!text.isEmpty() && showsNonFinite(withoutPaths(text).toStdString()))
        found << nameOf(where) + ": " + text.left(200);
    };
    look(window, window->windowTitle());
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window) continue;
      look(w, w->toolTip());
      if (auto* l = qobject_cast<QLabel*>(w)) look(l, l->text());
      // What the run typed is the user's text, not the program's, also when a cancelled action
      // puts an earlier one back; what the program wrote there in its place counts.
      if (auto* e = qobject_cast<QLineEdit*>(w); e && !m_typed.value(e).contains(e->text()))
        look(e, e->text());
      if (auto* b = qobject_cast<QAbstractButton*>(w)) look(b, b->text());
      if (auto* g = qobject_cast<QGroupBox*>(w)) look(g, g->title());
      if (auto* t = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < t->count(); ++i) look(t, t->tabText(i));
      if (auto* m = qobject_cast<QPlainTextEdit*>(w)) look(m, m->toPlainText());
      if (auto* m = qobject_cast<QTextEdit*>(w); m && !qobject_cast<QTextBrowser*>(w))
        look(m, m->toPlainText());
      if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) look(c, c->itemText(i));
      if (auto* v = qobject_cast<QAbstractItemView*>(w))
        statorium::test::forEachGridText(v, [&](const QString& text) { look(v, text); });
      if (auto* chart = qobject_cast<TChartView*>(w)) {
        const statorium::TChart& model = chart->chart();
        for (int s = 0; s < model.seriesCount(); ++s) {
          const statorium::TChartSeries& series = model.series(s);
          bool finite = true;
          for (const statorium::TChartPoint& p : series.points())
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
          if (!finite)
            found << nameOf(chart) + ": points of " + QString::fromStdString(series.name());
        }
        for (const std::string& line : model.titleLines())
          look(chart, QString::fromStdString(line));
        for (const QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
          if (!std::isfinite(axis->range().lower) || !std::isfinite(axis->range().upper))
            found << nameOf(chart) + ": axis range";
          for (const QString& label : axis->tickVectorLabels()) look(chart, label);
        }
      }
    }
    return found;
  }

  void closePopups() {
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
      QApplication::activePopupWidget()->close();
  }

  /// A modal window that did not come through the prompter: a fault, closed so the run goes on.
  void closeStrayModal() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!modal || (dialog && onStack(dialog))) return;
    fault("a modal window that bypasses the prompter: " + nameOf(modal) + " " +
          quoted(modal->windowTitle()));
    if (dialog)
      dialog->reject();
    else
      modal->close();
  }

  QString corpusFile(const QString& filter) {
    const QList<QStringList> groups = filterPatterns(filter);
    QStringList fitting;
    if (!groups.isEmpty() && !m_dice.percent(10)) {
      const QStringList& patterns = groups[m_dice.percent(70) ? 0 : m_dice.below(groups.size())];
      for (const QString& f : m_corpus)
        if (matchesAny(f, patterns)) fitting << f;
    }
    return m_dice.pick(fitting.isEmpty() ? m_corpus : fitting);
  }

  QString answered(const char* question, const QString& answer) {
    note(QStringLiteral("answer %1: %2")
             .arg(QLatin1String(question),
                  answer.isEmpty() ? QStringLiteral("(cancel)") : relative(answer)));
    return answer;
  }
  /// A path in the scratch folder as the log shows it: from the folder.
  QString relative(const QString& path) const { return QDir(m_out + "/..").relativeFilePath(path); }

  /// The run's last lines, ready for the crash handler and the watchdog.
  void publishTail() {
    QString text =
        QStringLiteral("seed %1, action %2; repeat with STATORIUM_EXERCISE_REPLAY=%1:%2\n")
            .arg(m_seed)
            .arg(m_done);
    const int from = std::max(0, static_cast<int>(m_log.size()) - 60);
    for (int i = from; i < m_log.size(); ++i) text += m_log[i] + "\n";
    const QByteArray bytes = text.toUtf8().right(sizeof g_tail);
    g_tailLength = 0;
    std::memcpy(g_tail, bytes.constData(), static_cast<size_t>(bytes.size()));
    g_tailLength = static_cast<size_t>(bytes.size());
  }

  const quint64 m_seed;
  const int m_actions;
  const bool m_verbose;
  TDice m_dice;
  TApplicationWindows& m_windows;
  TExercisePrompter& m_prompter;
  TWatchdog& m_watchdog;
  const int m_hangSeconds;
  QString m_scratch;
  QRegularExpression m_paths;  // a path into the scratch folder
  QStringList m_corpus;
  QString m_out;
  QStringList m_saved;
  int m_saves = 0;
  int m_done = 0;
  QString m_fault;
  QStringList m_log;
  QList<QPointer<QDialog>> m_stack;
  QTimer m_sentinel;
  int m_seenMessages = 0, m_seenErrors = 0;
  QHash<const QWidget*, QSet<QString>> m_typed;  // every text the run left in each edit
  std::map<QString, int> m_visits;
  std::map<QString, int> m_errors;
};

// ---- The prompter's answers --------------------------------------------------------------------

QString TExercisePrompter::getOpenFileName(QWidget* parent, const TFileDialogOptions& options) {
  openFileAnswers.push_back(exerciser ? exerciser->openFileAnswer(options) : QString());
  return TFakePrompter::getOpenFileName(parent, options);
}

QStringList TExercisePrompter::getOpenFileNames(QWidget* parent,
                                                const TFileDialogOptions& options) {
  openFilesAnswers.push_back(exerciser ? exerciser->openFilesAnswer(options) : QStringList());
  return TFakePrompter::getOpenFileNames(parent, options);
}

QString TExercisePrompter::getSaveFileName(QWidget* parent, const TFileDialogOptions& options) {
  saveFileAnswers.push_back(exerciser ? exerciser->saveFileAnswer(options) : QString());
  return TFakePrompter::getSaveFileName(parent, options);
}

bool TExercisePrompter::inputQuery(QWidget* parent, const QString& title, const QString& prompt,
                                   QString& text) {
  inputAnswers.push_back(exerciser ? exerciser->inputAnswer(prompt) : std::nullopt);
  return TFakePrompter::inputQuery(parent, title, prompt, text);
}

bool TExercisePrompter::askYesNo(QWidget* parent, const QString& text) {
  if (exerciser) exerciser->note("question: " + text);
  yesNoAnswers.push_back(exerciser && exerciser->yesNoAnswer());
  return TFakePrompter::askYesNo(parent, text);
}

SaveAnswer TExercisePrompter::askSave(QWidget* parent, const QString& text) {
  if (exerciser) exerciser->note("question: " + text);
  saveAnswers.push_back(exerciser ? exerciser->saveAnswer() : SaveAnswer::Cancel);
  return TFakePrompter::askSave(parent, text);
}

int TExercisePrompter::execDialog(QDialog* dialog) {
  // A window already open cannot be opened again: its modal loop is running.
  if (!exerciser || exerciser->onStack(dialog)) {
    if (exerciser) exerciser->note("window already open: " + nameOf(dialog));
    return -1;
  }
  TExerciser* e = exerciser;
  dialogScripts.push_back([e](QDialog* d) { return e->exerciseDialog(d); });
  return TFakePrompter::execDialog(dialog);
}

std::optional<int> TExercisePrompter::chooseItem(QWidget* parent, const QString& title,
                                                 const QString& caption, const QStringList& items,
                                                 int initial) {
  if (exerciser) exerciser->note("choice asked: " + title + " / " + caption);
  choiceAnswers.push_back(exerciser ? exerciser->choiceAnswer(items) : std::nullopt);
  return TFakePrompter::chooseItem(parent, title, caption, items, initial);
}

std::optional<QColor> TExercisePrompter::chooseColor(QWidget* parent, const QColor& initial) {
  colorAnswers.push_back(exerciser ? exerciser->colorAnswer() : std::nullopt);
  return TFakePrompter::chooseColor(parent, initial);
}

/// A progress display that answers "cancel" at the step the run drew for it, and tells the
/// watchdog that the program is at work.
class TExerciseProgress : public TProgress {
 public:
  TExerciseProgress(TExerciser* exerciser, std::optional<int> cancelAt)
      : m_exerciser(exerciser), m_cancelAt(cancelAt) {}
  bool setValue(int value) override {
    if (m_exerciser) m_exerciser->progressed();
    return !(m_cancelAt && value >= *m_cancelAt);
  }

 private:
  TExerciser* m_exerciser;
  std::optional<int> m_cancelAt;
};

std::unique_ptr<TProgress> TExercisePrompter::startProgress(QWidget* parent, const QString& text,
                                                            int maximum) {
  TFakePrompter::startProgress(parent, text, maximum);
  return std::make_unique<TExerciseProgress>(
      exerciser, exerciser ? exerciser->cancelAt(maximum) : std::nullopt);
}

// The offscreen platform says for every pop-up menu that it cannot raise it or grab the
// keyboard: no news for this test.
QtMessageHandler g_messages = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  g_messages(type, context, text);
}

int environmentNumber(const char* name, int otherwise) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : otherwise;
}

}  // namespace

class TestExerciser : public QObject, public TAppFixture<TExercisePrompter> {
  Q_OBJECT

  std::unique_ptr<TWatchdog> watchdog;
  std::unique_ptr<statorium::test::HostileFiles> hostile;

  /// The files the windows are given: the example data, the readers' seed corpus (text samples,
  /// CSV, statobjects, the package formats, spreadsheets, among them a workbook of two sheets)
  /// and the hostile files of the reliability tests.
  QList<QPair<QString, QString>> corpus() const {
    const QString source = QStringLiteral(STATORIUM_SOURCE_DIR);
    return {{"examples", source + "/data/examples"},
            {"fuzz", source + "/tests/fuzz/corpus"},
            {"hostile", QString::fromStdString(hostile->dir().path().string())}};
  }

  struct TOutcome {
    QString fault;
    QStringList log;
    std::map<QString, int> visits, errors;
  };

  /// One run of `actions` actions from seed `seed` on a fresh application.
  TOutcome runSeed(quint64 seed, int actions, bool verbose) {
    startApplication();
    TOutcome outcome;
    {
      TExerciser exerciser(seed, actions, verbose, *windows, *prompter, *watchdog,
                           QString::fromStdString(dir->path().string()), corpus(),
                           environmentNumber("STATORIUM_EXERCISE_HANG_SECONDS", 60));
      outcome.fault = exerciser.run();
      outcome.log = exerciser.log();
      outcome.visits = exerciser.visits();
      outcome.errors = exerciser.errorsShown();
    }
    windows.reset();
    endPrompter();
    return outcome;
  }

  static QString report(quint64 seed, const TOutcome& outcome) {
    return QStringLiteral("seed %1: %2\nrepeat with STATORIUM_EXERCISE_REPLAY=%1:%3\n%4")
        .arg(seed)
        .arg(outcome.fault)
        .arg(outcome.log.filter(QRegularExpression(QStringLiteral("^#"))).size())
        .arg(outcome.log.join('\n'));
  }

  /// Runs seeds from `first` until `seconds` have passed, going on after a fault; fails at the
  /// end with every fault found.
  void runFor(int seconds, quint64 first, int actions) {
    QElapsedTimer clock;
    clock.start();
    QStringList faults;
    std::map<QString, int> visits, errors;
    int runs = 0;
    for (quint64 seed = first; clock.elapsed() < seconds * 1000LL; ++seed, ++runs) {
      const TOutcome outcome = runSeed(seed, actions, false);
      for (const auto& [k, v] : outcome.visits) visits[k] += v;
      for (const auto& [k, v] : outcome.errors) errors[k] += v;
      if (!outcome.fault.isEmpty()) {
        faults << outcome.fault;
        std::fprintf(stderr, "\n%s\n", qPrintable(report(seed, outcome)));
      }
    }
    std::fprintf(stderr, "\n%d runs of %d actions from seed %llu; actions per window:\n", runs,
                 actions, static_cast<unsigned long long>(first));
    for (const auto& [k, v] : visits) std::fprintf(stderr, "  %s: %d\n", qPrintable(k), v);
    std::fprintf(stderr, "error boxes shown:\n");
    for (const auto& [k, v] : errors) std::fprintf(stderr, "  %d x %s\n", v, qPrintable(k));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

 private slots:
  void initTestCase() {
    // Nothing the run writes may land in the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    watchdog = std::make_unique<TWatchdog>();
    hostile = std::make_unique<statorium::test::HostileFiles>();
    g_messages = qInstallMessageHandler(quietPlatform);
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, onCrash);
  }

  void cleanupTestCase() {
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, SIG_DFL);
    qInstallMessageHandler(g_messages);
    hostile.reset();
    watchdog.reset();
  }

  // The fixed seeds; the environment may ask for another seed, a replay or a timed run.
  void exercise_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");
    const int actions = environmentNumber("STATORIUM_EXERCISE_ACTIONS", kDefaultActions);
    const QString replay = qEnvironmentVariable("STATORIUM_EXERCISE_REPLAY");
    const QString seed = qEnvironmentVariable("STATORIUM_EXERCISE_SEED");
    if (!replay.isEmpty()) {
      const QStringList parts = replay.split(QLatin1Char(':'));
      QTest::newRow(qPrintable("replay " + replay))
          << parts.value(0).toULongLong() << parts.value(1, QString::number(actions)).toInt();
    } else if (!seed.isEmpty() && qEnvironmentVariableIsEmpty("STATORIUM_EXERCISE_SECONDS")) {
      QTest::newRow(qPrintable("seed " + seed)) << seed.toULongLong() << actions;
    } else {
      for (quint64 s : kDefaultSeeds)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s << actions;
    }
  }

  void exercise() {
    QFETCH(quint64, seed);
    QFETCH(int, actions);
    if (!qEnvironmentVariableIsEmpty("STATORIUM_EXERCISE_SECONDS")) {
      if (QTest::currentDataTag() != QStringLiteral("seed %1").arg(kDefaultSeeds[0]))
        QSKIP("the timed run goes through its own seeds");
      runFor(environmentNumber("STATORIUM_EXERCISE_SECONDS", 60),
             qEnvironmentVariable("STATORIUM_EXERCISE_SEED", QStringLiteral("1000")).toULongLong(),
             actions);
      return;
    }
    const bool verbose = !qEnvironmentVariableIsEmpty("STATORIUM_EXERCISE_REPLAY");
    const TOutcome outcome = runSeed(seed, actions, verbose);
    QVERIFY2(outcome.fault.isEmpty(), qPrintable(report(seed, outcome)));
  }
};

int main(int argc, char** argv) {
  // A timed run lasts as long as it was asked to; Qt Test would end it after five minutes.
  const int seconds = environmentNumber("STATORIUM_EXERCISE_SECONDS", 0);
  if (seconds > 0 && qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 600) * 1000LL));
  QApplication app(argc, argv);
  TestExerciser test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_exerciser.moc"
