// The writer that draws a job's pages in a thread of its own, on a PDF writer, with
// its failures provoked through its paint and thread-start functions. No child
// processes: these tests also run under ThreadSanitizer.
#include "platform/PageWriter.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A PDF writer whose pages can be made to fail: newPage returns false from page
// failFrom on (counted from 1; 0 never fails). It counts the pages begun.
class PdfPages : public QPdfWriter {
public:
    explicit PdfPages(const QString& file, int failFrom = 0) : QPdfWriter(file), failFrom_(failFrom) {}

    bool newPage() override
    {
        if (failFrom_ > 0 && pages + 1 >= failFrom_)
            return false;
        ++pages;
        return QPdfWriter::newPage();
    }

    int pages = 1;  // the writer's first page is begun with its painter

private:
    int failFrom_;
};

// A drawing step that names itself by its x.
DrawOp Numbered(int number)
{
    DrawOp op;
    op.kind = DrawOp::Rectangle;
    op.x = number;
    op.rect = {100 * number % 4000, 100, 100 * number % 4000 + 80, 180};
    op.brushColor = clBlack;
    return op;
}

// Which steps the writer drew, as (page, number), each drawn as the program draws it.
struct Drawn {
    std::vector<std::pair<int, int>> steps;
    PageWriter::PaintStep Paint(PdfPages& device)
    {
        return [this, &device](QPainter& painter, const DrawOp& op, ThreadFonts& fonts) {
            steps.push_back({device.pages, op.x});
            PaintOp(painter, op, &fonts);
        };
    }
};

// Holds the writer in a step until the test opens it.
class Gate {
public:
    // In the writer's thread: says it is there, then waits to be let through.
    void Pass()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilReached()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

bool IsCompletePdf(const QString& file)
{
    QFile pdf(file);
    return pdf.open(QIODevice::ReadOnly) && pdf.readAll().right(16).contains("%%EOF");
}

class PageWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString File() const { return dir.filePath(QStringLiteral("job.pdf")); }

    QTemporaryDir dir;
};

// Many more steps than wait at once, with texts drawn by the writer's own fonts: each
// step lands on its own page, in the order given, and the file is finished.
TEST_F(PageWriterTest, DrawsEveryStepOnItsPageInOrder)
{
    PdfPages device(File());
    Drawn drawn;
    PageWriter writer(device, drawn.Paint(device));
    ASSERT_TRUE(writer.Begin());
    std::vector<std::pair<int, int>> expected;
    constexpr int Pages = 40, StepsAPage = 3;
    for (int page = 1; page <= Pages; ++page) {
        for (int i = 0; i < StepsAPage; ++i) {
            const int number = page * 10 + i;
            DrawOp op = Numbered(number);
            if (i == 1) {
                op.kind = DrawOp::Text;
                op.text = QStringLiteral("Zorvane %1 · Ærø").arg(number);
                op.font.Size = 12;
            }
            writer.Draw(op);
            expected.push_back({page, number});
        }
        if (page < Pages)
            writer.NewPage();
    }
    EXPECT_FALSE(writer.Failed());
    EXPECT_TRUE(writer.Stop(false));
    EXPECT_EQ(drawn.steps, expected);
    EXPECT_EQ(device.pages, Pages);
    EXPECT_TRUE(IsCompletePdf(File()));
}

// A step that throws (out of memory, say) or a page Qt cannot begin fails the job:
// nothing after it is drawn, but the queue still empties, so the caller is never
// held for ever, and the painter still ends.
TEST_F(PageWriterTest, AFailureStopsTheDrawingButNotTheCaller)
{
    struct Case {
        const char* name;
        int throwAt;       // the step number that throws; 0: none
        bool throwsStd;    // std::bad_alloc, else something that is no std::exception
        int failPageFrom;  // the page whose start fails; 0: none
        std::vector<std::pair<int, int>> drawn;
    };
    const Case cases[] = {
        {"out of memory in a step", 2, true, 0, {{1, 1}}},
        {"a step throws something else", 4, false, 0, {{1, 1}, {1, 2}, {2, 3}}},
        {"the second page cannot begin", 0, false, 2, {{1, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPages device(File(), c.failPageFrom);
        Drawn drawn;
        const auto paint = [&, record = drawn.Paint(device)](QPainter& painter, const DrawOp& op, ThreadFonts& fonts) {
            if (op.x == c.throwAt) {
                if (c.throwsStd)
                    throw std::bad_alloc();
                throw 42;
            }
            record(painter, op, fonts);
        };
        PageWriter writer(device, paint);
        ASSERT_TRUE(writer.Begin());
        // Two steps a page, and many times more pages than wait at once.
        for (int number = 1; number <= 20 * PageWriter::StepsWaiting; ++number) {
            writer.Draw(Numbered(number));
            if (number % 2 == 0)
                writer.NewPage();
        }
        EXPECT_FALSE(writer.Stop(false));
        EXPECT_TRUE(writer.Failed());
        EXPECT_EQ(drawn.steps, c.drawn);
        EXPECT_TRUE(IsCompletePdf(File()));
    }
}

// A job whose last step fails is not written, whether the caller stops while that step
// still waits or once the writer has told the failure: a failure is recorded with the
// step that failed, not when a next step comes.
TEST_F(PageWriterTest, AFailedLastStepFailsTheJob)
{
    enum Failure { OutOfMemory, ThrowsSomethingElse, PageCannotBegin };
    struct Case {
        const char* name;
        Failure failure;
        bool stopFirst;  // Stop comes while the writer is held in the step before the last
    };
    const Case cases[] = {
        {"the last step runs out of memory, stopped before it", OutOfMemory, true},
        {"the last step runs out of memory, stopped after it", OutOfMemory, false},
        {"the last step throws something else, stopped before it", ThrowsSomethingElse, true},
        {"the last step throws something else, stopped after it", ThrowsSomethingElse, false},
        {"the last page cannot begin, stopped before it", PageCannotBegin, true},
        {"the last page cannot begin, stopped after it", PageCannotBegin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Step 1 on page 1, steps 2 and 3 on page 2, then the last step: step 4, or a
        // third page.
        PdfPages device(File(), c.failure == PageCannotBegin ? 3 : 0);
        Drawn drawn;
        Gate gate;
        const auto paint = [&, record = drawn.Paint(device)](QPainter& painter, const DrawOp& op, ThreadFonts& fonts) {
            if (op.x == 4 && c.failure == OutOfMemory)
                throw std::bad_alloc();
            if (op.x == 4)
                throw 42;
            record(painter, op, fonts);
            if (op.x == 3 && c.stopFirst)
                gate.Pass();
        };
        PageWriter writer(device, paint);
        ASSERT_TRUE(writer.Begin());
        writer.Draw(Numbered(1));
        writer.NewPage();
        writer.Draw(Numbered(2));
        writer.Draw(Numbered(3));
        if (c.failure == PageCannotBegin)
            writer.NewPage();
        else
            writer.Draw(Numbered(4));

        std::thread opener;
        if (c.stopFirst) {
            // The last step waits behind step 3 until Stop has had its time to begin.
            gate.WaitUntilReached();
            opener = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                gate.Open();
            });
        } else {
            // As the printer learns of a failure at its next page: without a Stop.
            for (int waited = 0; waited < 10000 && !writer.Failed(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(writer.Failed());
        }
        EXPECT_FALSE(writer.Stop(false));
        if (opener.joinable())
            opener.join();
        EXPECT_TRUE(writer.Failed());
        EXPECT_EQ(drawn.steps, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 3}}));
        EXPECT_EQ(device.pages, 2);
        EXPECT_TRUE(IsCompletePdf(File()));
    }
}

// Each step drawn goes back to the caller's thread, which made what it holds, and is
// let go there while the job runs: a long job keeps no more steps than the queue, the
// one being drawn and the one just drawn, however many pages it has.
TEST_F(PageWriterTest, DrawnStepsAreLetGoInTheCallersThreadAsTheJobRuns)
{
    PdfPages device(File());
    PageWriter writer(device);
    ASSERT_TRUE(writer.Begin());

    // For each step: the thread that let its page snapshot go, and how many steps the
    // caller had given by then.
    struct LetGo {
        std::thread::id thread;
        int given = 0;
    };
    constexpr int Steps = 20 * PageWriter::StepsWaiting;
    std::vector<LetGo> letGo(Steps + 1);
    std::atomic<int> given = 0;
    for (int number = 1; number <= Steps; ++number) {
        DrawOp op = Numbered(number);
        op.kind = DrawOp::Picture;
        op.picture = std::shared_ptr<const QList<DrawOp>>(
            new QList<DrawOp>{Numbered(100 + number)}, [&letGo, &given, number](const QList<DrawOp>* ops) {
                letGo[number] = {std::this_thread::get_id(), given};
                delete ops;
            });
        given = number;
        writer.Draw(op);
    }
    EXPECT_TRUE(writer.Stop(false));

    for (int number = 1; number <= Steps; ++number) {
        SCOPED_TRACE(testing::Message() << "step " << number);
        ASSERT_EQ(letGo[number].thread, std::this_thread::get_id());
        ASSERT_LE(letGo[number].given, number + PageWriter::StepsWaiting + 2);
    }
    EXPECT_TRUE(IsCompletePdf(File()));
}

// A job dropped while steps wait: the one being drawn is finished, none of the others
// is drawn, and everything the steps held is let go.
TEST_F(PageWriterTest, ADroppedJobDrawsNothingThatWaits)
{
    PdfPages device(File());
    Drawn drawn;
    Gate gate;
    const auto paint = [&, record = drawn.Paint(device)](QPainter& painter, const DrawOp& op, ThreadFonts& fonts) {
        record(painter, op, fonts);
        gate.Pass();
    };
    PageWriter writer(device, paint);
    ASSERT_TRUE(writer.Begin());

    // Each step holds a page snapshot, as the printer's steps do.
    std::vector<std::weak_ptr<const QList<DrawOp>>> held;
    constexpr int Steps = 10;
    for (int number = 1; number <= Steps; ++number) {
        DrawOp op = Numbered(number);
        op.kind = DrawOp::Picture;
        op.picture = std::make_shared<const QList<DrawOp>>(QList<DrawOp>{Numbered(100 + number)});
        held.push_back(op.picture);
        writer.Draw(op);
        if (number == 1)
            gate.WaitUntilReached();  // the writer holds it until the job is dropped
    }
    // The last step is let go once the job is dropped: only then may the first end
    // (or after ten seconds, for a writer that keeps it, which then fails below).
    std::thread opener([&] {
        for (int waited = 0; waited < 10000 && !held.back().expired(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gate.Open();
    });
    EXPECT_TRUE(writer.Stop(true));
    opener.join();

    EXPECT_EQ(drawn.steps, (std::vector<std::pair<int, int>>{{1, 1}}));
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i].expired()) << "step " << i + 1;
    EXPECT_TRUE(IsCompletePdf(File()));
}

// A full queue holds the caller until the writer has drawn some of it: the caller
// never stands more than the queue ahead of the printout.
TEST_F(PageWriterTest, AFullQueueHoldsTheCaller)
{
    PdfPages device(File());
    Gate gate;
    PageWriter writer(device, [&](QPainter&, const DrawOp&, ThreadFonts&) { gate.Pass(); });
    ASSERT_TRUE(writer.Begin());
    writer.Draw(Numbered(1));
    gate.WaitUntilReached();

    // The writer holds the first step; the queue takes the next ones, then no more.
    constexpr int Steps = 3 * PageWriter::StepsWaiting;
    std::atomic<int> given = 1;
    std::thread caller([&] {
        for (int number = 2; number <= Steps; ++number) {
            writer.Draw(Numbered(number));
            ++given;
        }
    });
    while (given < 1 + PageWriter::StepsWaiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(given, 1 + PageWriter::StepsWaiting);
    gate.Open();
    caller.join();
    EXPECT_EQ(given, Steps);
    EXPECT_TRUE(writer.Stop(false));
}

// A writer whose thread or painter cannot start says so, and draws nothing.
TEST_F(PageWriterTest, AWriterThatCannotStartSaysSo)
{
    struct Case {
        const char* name;
        QString file;
        bool threadStarts;
    };
    const Case cases[] = {
        {"the system refuses the thread", File(), false},
        {"the painter cannot open the file", dir.filePath(QStringLiteral("missing/job.pdf")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPages device(c.file);
        int painted = 0;
        const auto paint = [&](QPainter&, const DrawOp&, ThreadFonts&) { ++painted; };
        const auto refuse = [](std::function<void()>) -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        };
        PageWriter writer(device, paint, c.threadStarts ? PageWriter::StartThread() : refuse);
        EXPECT_FALSE(writer.Begin());
        EXPECT_TRUE(writer.Stop(false));  // nothing was written, so nothing failed
        EXPECT_EQ(painted, 0);
        EXPECT_FALSE(QFile::exists(File()));
    }
}

}  // namespace
