#include "PageWriter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

struct Step {
    bool newPage = false;
    DrawOp op;
};

std::thread StartStdThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

void PaintWithThreadFonts(QPainter& painter, const DrawOp& op, ThreadFonts& fonts)
{
    PaintOp(painter, op, &fonts);
}

}  // namespace

struct PageWriter::Impl {
    Impl(QPagedPaintDevice& device, PaintStep paint, StartThread start)
        : device(device), paint(paint ? std::move(paint) : PaintWithThreadFonts),
          start(start ? std::move(start) : StartStdThread)
    {
    }

    void Add(Step step);
    void Run();

    QPagedPaintDevice& device;
    const PaintStep paint;
    const StartThread start;
    std::thread thread;

    std::mutex mutex;
    // Speed choices, each measured on Print All of 1,000 records (medians of
    // alternating runs on a machine shared with other builds):
    // - one wait for both threads: a wait of each thread's own gave 0.440 s in
    //   Labels against 0.438 s;
    // - a plain queue: a ring of 16 places gave 0.440 s against 0.438 s;
    // - a full queue holds the caller until the writer has taken half of it, so that
    //   the threads do not wake each other at every step: in Packets (two steps a
    //   page) the job switches threads 274 times instead of 1,498, and on one core
    //   takes 0.605 s instead of 0.618 s (15 runs);
    // - the steps drawn go back to the caller's thread, which made what they hold
    //   and lets it go at its next step: freed in the writer's thread, where both
    //   threads then contend for the allocator's lock, Labels took 0.526 s against
    //   0.438 s (41 runs), 0.319 s against 0.308 s on a quieter machine.
    std::condition_variable changed;  // a step added, half the queue taken, the start, the stop
    std::deque<Step> waiting;
    std::vector<Step> drawn;
    enum { Starting, Started, NotStarted } started = Starting;
    bool stopping = false;
    bool failed = false;
};

PageWriter::PageWriter(QPagedPaintDevice& device, PaintStep paint, StartThread start)
    : d(std::make_unique<Impl>(device, std::move(paint), std::move(start)))
{
}

PageWriter::~PageWriter()
{
    Stop(true);
}

bool PageWriter::Begin()
{
    try {
        d->thread = d->start([this] { d->Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock lock(d->mutex);
    d->changed.wait(lock, [this] { return d->started != Impl::Starting; });
    return d->started == Impl::Started;
}

void PageWriter::Draw(const DrawOp& op)
{
    d->Add(Step{false, op});
}

void PageWriter::NewPage()
{
    d->Add(Step{true, {}});
}

bool PageWriter::Failed()
{
    std::lock_guard lock(d->mutex);
    return d->failed;
}

bool PageWriter::Stop(bool dropping)
{
    if (!d->thread.joinable())
        return !Failed();
    std::deque<Step> dropped;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        if (dropping)
            dropped.swap(d->waiting);
    }
    d->changed.notify_all();
    dropped.clear();
    d->thread.join();
    d->drawn.clear();
    return !Failed();
}

void PageWriter::Impl::Add(Step step)
{
    std::vector<Step> done;
    {
        std::unique_lock lock(mutex);
        if (int(waiting.size()) == StepsWaiting)
            changed.wait(lock, [this] { return int(waiting.size()) <= StepsWaiting / 2; });
        waiting.push_back(std::move(step));
        done.swap(drawn);
    }
    changed.notify_all();
    // The steps drawn are let go here, in the thread that made what they hold.
}

void PageWriter::Impl::Run()
{
    QPainter painter;
    const bool begun = painter.begin(&device);
    {
        std::lock_guard lock(mutex);
        started = begun ? Started : NotStarted;
    }
    changed.notify_all();
    if (!begun)
        return;
    ThreadFonts fonts;
    Step step;
    bool done = true;
    for (;;) {
        bool skipping = false;
        bool wake = false;
        {
            std::unique_lock lock(mutex);
            // The step just drawn or skipped goes back to the caller, and its failure
            // is recorded in the same hold of the lock, before the loop may end: a
            // failure of the job's last step fails the job too.
            drawn.push_back(std::move(step));
            if (!done)
                failed = true;
            changed.wait(lock, [this] { return !waiting.empty() || stopping; });
            if (waiting.empty())
                break;
            step = std::move(waiting.front());
            waiting.pop_front();
            // A caller held by a full queue goes on once the writer has taken half of it.
            wake = int(waiting.size()) == StepsWaiting / 2;
            // After a failure the rest of the job is only taken off the queue.
            skipping = failed;
        }
        if (wake)
            changed.notify_all();
        if (skipping)
            continue;
        done = true;
        try {
            if (step.newPage)
                done = device.newPage();
            else
                paint(painter, step.op, fonts);
        } catch (...) {
            done = false;
        }
    }
    painter.end();
}
