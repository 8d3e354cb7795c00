#include "PageWriter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <array>
#include <condition_variable>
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
    std::vector<Step> TakeWaiting();
    void Run();

    QPagedPaintDevice& device;
    const PaintStep paint;
    const StartThread start;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable stepWaiting;  // the writer waits for a step
    std::condition_variable spaceFree;    // the caller waits for room, or for the start
    std::array<Step, StepsWaiting> ring;
    int head = 0;
    int count = 0;
    std::vector<Step> done;
    enum { Starting, Started, NotStarted } started = Starting;
    bool writerWaiting = false;
    bool callerWaiting = false;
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
    d->spaceFree.wait(lock, [this] { return d->started != Impl::Starting; });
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
    std::vector<Step> dropped;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        if (dropping)
            dropped = d->TakeWaiting();
    }
    d->stepWaiting.notify_one();
    dropped.clear();
    d->thread.join();
    d->done.clear();
    return !Failed();
}

// A full queue holds the caller until half of it is done, so that the two threads
// do not wake each other at every step.
void PageWriter::Impl::Add(Step step)
{
    std::vector<Step> drawn;
    bool wake = false;
    {
        std::unique_lock lock(mutex);
        if (count == StepsWaiting) {
            callerWaiting = true;
            spaceFree.wait(lock, [this] { return count <= StepsWaiting / 2; });
            callerWaiting = false;
        }
        ring[(head + count) % StepsWaiting] = std::move(step);
        ++count;
        wake = writerWaiting;
        drawn.swap(done);
    }
    if (wake)
        stepWaiting.notify_one();
    // The steps drawn are let go here: what they hold was made in this thread.
}

// With the lock held.
std::vector<Step> PageWriter::Impl::TakeWaiting()
{
    std::vector<Step> steps;
    for (; count > 0; --count, head = (head + 1) % StepsWaiting)
        steps.push_back(std::move(ring[head]));
    return steps;
}

void PageWriter::Impl::Run()
{
    QPainter painter;
    const bool begun = painter.begin(&device);
    {
        std::lock_guard lock(mutex);
        started = begun ? Started : NotStarted;
    }
    spaceFree.notify_one();
    if (!begun)
        return;
    ThreadFonts fonts;
    Step step;
    bool holding = false;
    for (;;) {
        bool skipping = false;
        {
            std::unique_lock lock(mutex);
            // The step just drawn goes back to the caller's thread, which made what
            // it holds and lets it go there.
            if (holding)
                done.push_back(std::move(step));
            if (count == 0 && !stopping) {
                writerWaiting = true;
                stepWaiting.wait(lock, [this] { return count > 0 || stopping; });
                writerWaiting = false;
            }
            if (count == 0)
                break;
            step = std::move(ring[head]);
            holding = true;
            ring[head] = Step{};
            head = (head + 1) % StepsWaiting;
            --count;
            if (callerWaiting && count <= StepsWaiting / 2)
                spaceFree.notify_one();
            skipping = failed;
        }
        if (skipping)
            continue;
        bool drawn = true;
        try {
            if (step.newPage)
                drawn = device.newPage();
            else
                paint(painter, step.op, fonts);
        } catch (...) {
            drawn = false;
        }
        if (!drawn) {
            std::lock_guard lock(mutex);
            failed = true;
        }
    }
    painter.end();
}
