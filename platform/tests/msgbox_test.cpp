/*
 * Checks message boxes raised with Windows flags where no window is shown: an installed hook
 * answers them, and without one the text is logged and a button is chosen from the flags.
 * MessageBox returns the button to its caller, while AskMessageBox returns at once and hands the
 * button to a callback. RecordingMessageBoxHook keeps the boxes and answers questions from a
 * script, which lets worker threads and the test thread take turns. The hook is shared by the
 * whole process, so tests that set one directly clear it at the end.
 */
#include "pelk/platform/msgbox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/recording_msgbox.h"

namespace {

using namespace platform;
using pelk::testing::RecordingMessageBoxHook;

TEST(MessageBox, DefaultButtonFollowsTheButtonSet) {
    struct Case {
        unsigned flags;
        int expected;
        bool okOnly;
    };
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 count positions within the set, not button ids: the second
    // of abort, retry, ignore is IDRETRY and the third of yes, no, cancel is IDCANCEL.
    const Case cases[] = {
        {MB_OK, IDOK, true},
        {MB_OK | MB_ICONWARNING | MB_DEFBUTTON2, IDOK, true},  // beyond the set: the first
        {MB_OKCANCEL, IDOK, false},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, false},
        {MB_YESNO | MB_ICONQUESTION, IDYES, false},
        {MB_YESNO | MB_DEFBUTTON2, IDNO, false},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, false},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, false},
        {MB_RETRYCANCEL, IDRETRY, false},
        {0xE, IDOK, true},  // an unknown set can only be closed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultButton(c.flags), c.expected) << std::hex << c.flags;
        EXPECT_EQ(IsOkOnly(c.flags), c.okOnly) << std::hex << c.flags;
    }
}

TEST(MessageBox, WithoutAHookTheTextIsLoggedAndTheDefaultComesBack) {
    SetMessageBoxHook({});
    pelk::testing::LogCapture log;
    ::testing::internal::CaptureStderr();
    // The second of yes, no, cancel is the default, hence IDNO. The text's leading blank must
    // survive in both outputs.
    const int answer = MessageBox(0, " TuxErrorCode.csv file does not Exist", "File Error",
                                  MB_YESNOCANCEL | MB_DEFBUTTON2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(err.find(" TuxErrorCode.csv file does not Exist"), std::string::npos) << err;
    EXPECT_NE(err.find("File Error"), std::string::npos) << err;
    EXPECT_EQ(log.count(LogLevel::Info, " TuxErrorCode.csv file does not Exist"), 1u);
}

TEST(MessageBox, TheHookGetsTheBoxAsRaised) {
    MessageBoxRequest seen;
    SetMessageBoxHook([&](const MessageBoxRequest& request) {
        seen = request;
        return IDRETRY;
    });
    // IDRETRY is no button of an MB_OK box: the hook's answer is passed on unchecked.
    EXPECT_EQ(MessageBox(0x100002, " Application Error 202 ", "Error", MB_OK | MB_ICONERROR),
              IDRETRY);
    EXPECT_EQ(seen.owner, 0x100002u);
    EXPECT_EQ(seen.text, " Application Error 202 ");
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    // The hook holds a reference to seen, so it must go before seen does.
    SetMessageBoxHook({});
}

TEST(RecordingMessageBoxHook, BoxesFromWorkersDoNotBlock) {
    RecordingMessageBoxHook boxes;
    std::thread::id worker;
    std::thread link([&] {
        worker = std::this_thread::get_id();
        // A box with only an OK button is recorded and answered IDOK on the spot, so the worker
        // runs through without the test thread.
        EXPECT_EQ(MessageBox(0, "Inialise Application Error !", "Error", MB_OK), IDOK);
        EXPECT_EQ(MessageBox(0, "Kvo Not Sent", "Kvo", MB_OK | MB_ICONWARNING | MB_DEFBUTTON2),
                  IDOK);
    });
    link.join();  // no script and no answer needed
    const auto seen = boxes.boxes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Inialise Application Error !");
    // worker is written before the first box and read after the join, so it needs no lock.
    EXPECT_EQ(seen[0].thread, worker);
    EXPECT_EQ(seen[1].flags, MB_OK | MB_ICONWARNING | MB_DEFBUTTON2);
}

TEST(RecordingMessageBoxHook, AQuestionFromAWorkerWaitsForTheScriptedAnswer) {
    RecordingMessageBoxHook boxes;
    std::atomic<int> answer = 0;
    std::thread download([&] {
        answer = MessageBox(0, "scrip.txt is read olny. Do you want delete it?", "Warning",
                            MB_YESNOCANCEL | MB_ICONQUESTION);
    });
    // Returns once the question is recorded, which is before it is answered; without this wait the
    // next check could pass before the worker had asked anything.
    ASSERT_TRUE(boxes.waitForCount(1));
    // 0 is the starting value and no button id.
    EXPECT_EQ(answer, 0);  // still waiting for someone to answer
    boxes.answer(IDNO);
    download.join();
    EXPECT_EQ(answer, IDNO);
}

TEST(RecordingMessageBoxHook, ScriptedAnswersComeInOrderAndAMissingOneFails) {
    RecordingMessageBoxHook boxes;
    boxes.answer(IDYES);
    boxes.answer(IDNO);
    EXPECT_EQ(MessageBox(0, "An update  is  available. Proceed with the update?",
                         "Pelk WorkStation", MB_YESNO | MB_ICONQUESTION),
              IDYES);
    EXPECT_EQ(MessageBox(0, "ok only", "c", MB_OK), IDOK);  // takes no scripted answer
    // Gets IDNO, the second scripted answer, because the OK box between the questions left the
    // script alone.
    EXPECT_EQ(MessageBox(0, "second", "c", MB_YESNO), IDNO);
    int answer = 0;
    // With the script used up the hook reports a test failure and falls back to the default
    // button, here the second, IDNO. The macro catches failures of the current thread only, so
    // this box is raised on the test's own thread.
    EXPECT_NONFATAL_FAILURE(answer = MessageBox(0, "third", "c", MB_YESNO | MB_DEFBUTTON2),
                            "unscripted question \"third\"");
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(boxes.count(), 4u);
}

TEST(RecordingMessageBoxHook, PutsThePreviousHookBack) {
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDABORT; });
    {
        // Leaving the scope must restore the IDABORT hook rather than clear it.
        RecordingMessageBoxHook boxes;
        EXPECT_EQ(MessageBox(0, "t", "c", MB_OK), IDOK);
    }
    EXPECT_EQ(MessageBox(0, "t", "c", MB_OK), IDABORT);
    SetMessageBoxHook({});
}

}  // namespace

namespace {

TEST(MessageBox, AQuestionWithoutAHookIsRefusedAtOnce) {
    struct Case {
        unsigned flags;
        int answer;
    };
    // Unlike MessageBox, which falls back to the default button, a question here gets the
    // declining one: MB_YESNO defaults to IDYES but is answered IDNO. The callback has run by the
    // time AskMessageBox returns.
    for (const Case c :
         {Case{platform::MB_YESNO, platform::IDNO},
          Case{platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON1, platform::IDNO},
          Case{platform::MB_OKCANCEL, platform::IDCANCEL}, Case{platform::MB_OK, platform::IDOK}}) {
        int answer = 0;
        platform::AskMessageBox(0, "Continue?", "Pelk WorkStation", c.flags,
                                [&](int button) { answer = button; });
        EXPECT_EQ(answer, c.answer) << c.flags;
    }
}

TEST(RecordingMessageBoxHook, QuestionsAskedWithoutWaitingAreHeldUntilAnswered) {
    pelk::testing::RecordingMessageBoxHook hook;
    std::atomic<int> answer{0};
    std::thread asker([&] {
        platform::AskMessageBox(0, "Continue?", "Pelk WorkStation", platform::MB_YESNO,
                                [&](int button) { answer = button; });
    });
    // The join succeeds with the question still open, which shows that asking does not block; the
    // callback is kept by the hook.
    asker.join();
    EXPECT_EQ(hook.pendingQuestions(), 1u);
    EXPECT_EQ(answer.load(), 0);
    // Runs the held callback before returning, although the thread that asked has already ended.
    hook.answer(platform::IDYES);
    EXPECT_EQ(answer.load(), platform::IDYES);
    // An answer scripted first waits for the question and is delivered by the test.
    hook.answer(platform::IDNO);
    platform::AskMessageBox(0, "Again?", "Pelk WorkStation", platform::MB_YESNO,
                            [&](int button) { answer = button; });
    // Still the answer to the first question: the scripted IDNO is matched but not delivered until
    // deliverQuestions.
    EXPECT_EQ(answer.load(), platform::IDYES);
    hook.deliverQuestions();
    EXPECT_EQ(answer.load(), platform::IDNO);
    EXPECT_EQ(hook.boxes().size(), 2u);
}

}  // namespace
