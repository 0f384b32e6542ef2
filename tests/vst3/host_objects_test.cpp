// The host's own objects behave as the hosts the plug-in meets do: streams
// that read short past their end, parameter queues per ID, a run loop that
// refuses what the SDK's host refuses and survives handlers that unregister
// while they run, and real reference counts.
#include <gtest/gtest.h>

#include <vector>

#include "host/vst3/HostApplication.h"
#include "host/vst3/MemoryStream.h"
#include "host/vst3/Message.h"
#include "host/vst3/ParameterChanges.h"
#include "host/vst3/RunLoop.h"
#include "host/vst3/Text16.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace torvix::host {
namespace {

// The position runs 0, 3, 5 through the reads, stays at 5 for the empty read, and goes back to 3
// with the seek from the end.
TEST(Vst3HostObjects, StreamReadsShortPastItsEndAndSeeksWithinBounds) {
  auto stream = makeHostObject<MemoryStream>(std::vector<uint8_t>{1, 2, 3, 4, 5});
  uint8_t buffer[8] = {};
  // Starts at -1, which no read reports, so the first check proves that the count was written.
  vst3::int32 read = -1;
  ASSERT_EQ(stream->read(buffer, 3, &read), vst3::kResultOk);
  EXPECT_EQ(read, 3);
  // Eight bytes asked for with two left: the call succeeds and the count tells the caller how much
  // of the buffer is new. buffer[0] becomes 4 because each read fills the buffer from its start.
  ASSERT_EQ(stream->read(buffer, 8, &read), vst3::kResultOk);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(buffer[0], 4);
  // At the end a read is still a success, with a count of 0. A loop that reads until an error
  // would not stop here.
  ASSERT_EQ(stream->read(buffer, 8, &read), vst3::kResultOk);
  EXPECT_EQ(read, 0);
  vst3::int64 at = -1;
  // The offset counts from the end: 5 - 2 = 3.
  EXPECT_EQ(stream->seek(-2, vst3::kIBSeekEnd, &at), vst3::kResultOk);
  EXPECT_EQ(at, 3);
  // A target before the first byte and a mode that does not exist are both refused, and tell below
  // shows that neither moved the position from 3.
  EXPECT_NE(stream->seek(-1, vst3::kIBSeekSet, &at), vst3::kResultOk);
  EXPECT_NE(stream->seek(0, 7, &at), vst3::kResultOk);
  EXPECT_EQ(stream->tell(&at), vst3::kResultOk);
  EXPECT_EQ(at, 3);
  EXPECT_NE(stream->read(nullptr, 1, &read), vst3::kResultOk);
}

TEST(Vst3HostObjects, ChunkedStreamMovesAtMostAChunkPerCall) {
  // The second argument caps what one call moves, here two bytes. A caller that ignores the
  // written count loses data, which is what this stream is there to bring out.
  auto stream = makeHostObject<MemoryStream>(std::vector<uint8_t>{}, 2);
  uint8_t bytes[5] = {9, 8, 7, 6, 5};
  vst3::int32 written = 0;
  ASSERT_EQ(stream->write(bytes, 5, &written), vst3::kResultOk);
  EXPECT_EQ(written, 2);
  // Both this seek and the next write pass null for the result they could report, which the stream
  // has to accept.
  stream->seek(0, vst3::kIBSeekEnd, nullptr);
  // Offers 7, 6, 5 and has room for two of them in one call, so the 5 is missing from the bytes
  // compared below.
  stream->write(bytes + 2, 3, nullptr);
  EXPECT_EQ(stream->bytes(), (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST(Vst3HostObjects, ParameterChangesKeepOneQueuePerIdInOrder) {
  auto changes = makeHostObject<ParameterChanges>();
  // ID 5 comes first and returns after ID 2. Its second point must join the queue it already has,
  // giving two queues from three calls, in the order the IDs first appeared.
  changes->add(5, 0, 0.25);
  changes->add(2, 10, 0.5);
  changes->add(5, 100, 0.75);
  ASSERT_EQ(changes->getParameterCount(), 2);
  vst3::IParamValueQueue* first = changes->getParameterData(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParameterId(), 5u);
  ASSERT_EQ(first->getPointCount(), 2);
  vst3::int32 offset = 0;
  vst3::ParamValue value = 0;
  // Point 1 is the third add call, offset 100 with 0.75, since points are counted within their own
  // queue.
  ASSERT_EQ(first->getPoint(1, &offset, &value), vst3::kResultOk);
  EXPECT_EQ(offset, 100);
  EXPECT_EQ(value, 0.75);
  EXPECT_NE(first->getPoint(2, &offset, &value), vst3::kResultOk);
  EXPECT_EQ(changes->getParameterData(2), nullptr);
  EXPECT_EQ(changes->getParameterData(-1), nullptr);
  // One pair per ID, holding the value of its last point, so 0.25 for ID 5 gives way to 0.75.
  const auto last = changes->lastValues();
  EXPECT_EQ(last, (std::vector<std::pair<vst3::ParamID, vst3::ParamValue>>{{5, 0.75}, {2, 0.5}}));
}

// Counts its calls and may unregister itself from inside one.
class CountingHandler final : public HostObject<vst3::ITimerHandler, vst3::IEventHandler> {
 public:
  // Without a loop the handler never unregisters itself, which suits a test that just needs
  // something to register.
  explicit CountingHandler(RunLoop* loop = nullptr) : loop_(loop) {}
  void VST3_API onTimer() override {
    ++timerCalls;
    // Runs while the loop is in the middle of calling this handler. The loop gives up its
    // reference here, so a test that reads the counters afterwards must hold one of its own.
    if (loop_) loop_->unregisterTimer(this);
  }
  void VST3_API onFDIsSet(vst3::FileDescriptor) override {
    ++fdCalls;
    if (loop_) loop_->unregisterEventHandler(this);
  }
  int timerCalls = 0;
  int fdCalls = 0;

 private:
  // A plain pointer that counts no reference. The loop holds a reference to its handlers, so a
  // counted one back would tie the two together in a cycle.
  RunLoop* loop_;
};

TEST(Vst3HostObjects, RunLoopRefusesWhatTheSdkHostRefuses) {
  auto loop = makeHostObject<RunLoop>();
  auto handler = makeHostObject<CountingHandler>();
  EXPECT_EQ(loop->registerTimer(handler.get(), 0), vst3::kInvalidArgument);
  EXPECT_EQ(loop->registerTimer(nullptr, 10), vst3::kInvalidArgument);
  EXPECT_EQ(loop->registerEventHandler(handler.get(), -1), vst3::kInvalidArgument);
  // The handler was never registered, as both earlier timer calls were refused.
  EXPECT_EQ(loop->unregisterTimer(handler.get()), vst3::kInvalidArgument);
  // Descriptor 0 is just a valid number here. The loop is not serviced in this test, so nothing is
  // read from it.
  ASSERT_EQ(loop->registerEventHandler(handler.get(), 0), vst3::kResultOk);
  // The same handler with the same descriptor a second time is refused, so the single unregister
  // below is enough to undo the registration.
  EXPECT_EQ(loop->registerEventHandler(handler.get(), 0), vst3::kInvalidArgument);
  EXPECT_EQ(loop->unregisterEventHandler(handler.get()), vst3::kResultOk);
}

TEST(Vst3HostObjects, RunLoopHoldsHandlersAndSurvivesUnregisteringInsideACall) {
  auto loop = makeHostObject<RunLoop>();
  // Made with new because the test follows the count itself. It starts at 1 and registration makes
  // it 2, which is why the first release returns 1.
  auto* handler = new CountingHandler(loop.get());
  ASSERT_EQ(loop->registerTimer(handler, 16), vst3::kResultOk);
  // The loop's own reference keeps the handler alive once the plug-in lets go.
  EXPECT_EQ(handler->release(), 1u);
  // Takes the test's reference back. The handler unregisters itself during the next call, and
  // without this its counters would be read from a deleted object.
  handler->addRef();
  // The timer is set to 16 ms, yet the test does not wait: with true, service is expected to call
  // it at once. The second such call must find no timer left.
  loop->service(true);
  EXPECT_EQ(handler->timerCalls, 1);
  EXPECT_EQ(loop->timerCount(), 0u);
  loop->service(true);
  EXPECT_EQ(handler->timerCalls, 1);
#if !defined(_WIN32)
  // A pipe lets the test decide when its descriptor has something to read: nothing at the first
  // service, one byte at the second.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(loop->registerEventHandler(handler, pipeEnds[0]), vst3::kResultOk);
  loop->service();
  EXPECT_EQ(handler->fdCalls, 0) << "called for a descriptor with nothing to read";
  ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
  loop->service();
  EXPECT_EQ(handler->fdCalls, 1);
  EXPECT_EQ(loop->handlerCount(), 0u);
  // Closed after the handler has unregistered itself, so the loop no longer watches a descriptor
  // that is gone.
  close(pipeEnds[0]);
  close(pipeEnds[1]);
#endif
  // The last reference, so the handler is deleted here and must not be touched afterwards. The
  // count comes out the same where the pipe part is not built.
  EXPECT_EQ(handler->release(), 0u);
}

TEST(Vst3HostObjects, ContextAnswersItsInterfacesWithOneIdentity) {
  auto loop = makeHostObject<RunLoop>();
  auto context = makeHostObject<HostApplication>("host", loop.get());
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(context->queryInterface(vst3::FUnknown::iid.bytes, &a), vst3::kResultOk);
  // The cast chooses one of the context's several interface bases. Asking for the identity through
  // another of them below must still lead to the same pointer.
  auto support = queryInterface<vst3::IPlugInterfaceSupport>(static_cast<vst3::IHostApplication*>(context.get()));
  ASSERT_TRUE(support);
  ASSERT_EQ(support->queryInterface(vst3::FUnknown::iid.bytes, &b), vst3::kResultOk);
  EXPECT_EQ(a, b);
  // Each successful query handed out a reference, and these plain pointers have to give theirs
  // back by hand.
  static_cast<vst3::FUnknown*>(a)->release();
  static_cast<vst3::FUnknown*>(b)->release();
  EXPECT_TRUE(queryInterface<vst3::IRunLoop>(static_cast<vst3::IHostApplication*>(context.get())));
  void* none = &a;
  EXPECT_EQ(context->queryInterface(vst3::IBStream::iid.bytes, &none), vst3::kNoInterface);
  EXPECT_EQ(none, nullptr);

  void* made = nullptr;
  // createInstance is given arrays of bytes, so the IDs are copied out first. For a host object
  // the class ID and the interface ID are the same value.
  vst3::TUID cid, iid;
  vst3::IMessage::iid.copyTo(cid);
  vst3::IMessage::iid.copyTo(iid);
  ASSERT_EQ(context->createInstance(cid, iid, &made), vst3::kResultOk);
  // adopt takes over the reference createInstance returned. Adding another would leave the message
  // alive for good.
  auto message = ComPtr<vst3::IMessage>::adopt(static_cast<vst3::IMessage*>(made));
  message->setMessageID("hello");
  EXPECT_STREQ(message->getMessageID(), "hello");
  // The list belongs to the message, so it is neither adopted nor released here.
  vst3::IAttributeList* attributes = message->getAttributes();
  const std::u16string text = u"Stufe";
  ASSERT_EQ(attributes->setString("name", text.c_str()), vst3::kResultOk);
  vst3::TChar out[4];
  // The size is in bytes, not characters: four units of two bytes make 8, which hold three letters
  // and the terminator.
  ASSERT_EQ(attributes->getString("name", out, sizeof out), vst3::kResultOk);
  EXPECT_EQ(std::u16string(out), u"Stu") << "cut to the bytes given, terminated";
  vst3::int64 number = 0;
  EXPECT_NE(attributes->getInt("name", &number), vst3::kResultOk) << "a string is no integer";
  // The class ID now names an attribute list while the interface ID still asks for a message, so
  // the two disagree. made still points at the message, which shows that the refusal clears it.
  vst3::IAttributeList::iid.copyTo(cid);
  EXPECT_NE(context->createInstance(cid, iid, &made), vst3::kResultOk);
  EXPECT_EQ(made, nullptr);
}

TEST(Vst3HostObjects, TextsRoundTripThroughUtf16AndFitString128) {
  // The text holds a letter of two UTF-8 bytes and a character of four, which takes a surrogate
  // pair in UTF-16.
  const std::string text = "Tiefe \xC3\xBC \xF0\x9F\x8E\xB5";
  vst3::String128 wide;
  copyToString128(text, wide);
  EXPECT_EQ(toUtf8(wide, vst3::kString128Units), text);
  // 300 letters are cut to 127, because the last of the 128 units is the terminator.
  copyToString128(std::string(300, 'x'), wide);
  EXPECT_EQ(toUtf8(wide, vst3::kString128Units), std::string(127, 'x'));
  // 0xD800 opens a surrogate pair, but an ordinary letter follows. It becomes the replacement
  // character U+FFFD and the b after it survives. The expected literal is in two pieces because a
  // b right after \xBD would be read as another hex digit.
  const vst3::TChar lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(toUtf8(lone, 4),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace torvix::host
