// The feedback form as a player meets it: topics, the e-mail check, pictures from the picker, the upload to the
// file service, the final post, the faults of the network and what leaving the form deletes.
#include "FeedbackFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/TempDir.h"

#include "framework/util/Md5.h"
#include "framework/widgets/Toast.h"

#include "bridge/ImageEvents.h"
#include "bridge/Maple.h"
#include "shell/OpenSystemSettingDialog.h"

#include <fstream>
#include <sstream>

namespace feedbacktest {
namespace {

// Binary mode keeps the bytes as they are, which the digest and multipart comparisons need. A file
// that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Offers two views of the pictures: pictureRow() reads what the list displays, attachedPaths()
// reads the dialog's own record in the order of attaching. They differ on purpose, since the list
// shows the newest first.
class FeedbackDialogTest : public FeedbackTest {
protected:
    /// The ids of the picture list's items in order: the picture's path, or "+" for the add button.
    std::vector<std::string> pictureRow() const {
        std::vector<std::string> row;
        // Children that are neither a picture nor the current add button are skipped. Once the
        // dialog has dropped its button the pointer is null and matches no child, so no "+"
        // appears.
        for (engine::Node* child : dialog->pictureList->getItems()) {
            if (auto* picture = dynamic_cast<tessera::PictureItem*>(child)) {
                row.push_back(picture->path);
            } else if (child == dialog->addPictureButton) {
                row.emplace_back("+");
            }
        }
        return row;
    }
    std::vector<std::string> attachedPaths() const {
        std::vector<std::string> paths;
        for (const tessera::PictureItem* picture : dialog->pictures) {
            paths.push_back(picture->path);
        }
        return paths;
    }
    /// The picture's copy as the Java side made it.
    static bool isCopyInCache(const std::string& path, const std::string& cache) { return path.rfind(cache, 0) == 0; }
};

TEST_F(FeedbackDialogTest, NoTopicTickedShowsTheErrorAndSendsNothing) {
    open();
    // Discards the events sent by opening the form, so that the later check sees only those of the
    // submit.
    events();
    type("edit_email", "player@example.com");
    submit();
    // Lets half a second of frames pass, so that a post or overlay started with a delay would be
    // caught as well.
    harness.advance(0.5f);
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(events().empty()) << "no analytics without a topic";
    EXPECT_FALSE(overlayShown());
}

TEST_F(FeedbackDialogTest, ABadAddressShowsTheErrorButStillCountsTheSubmit) {
    open();
    events();
    tickTopic(1);
    // The domain has no dot, which the form's address check refuses.
    type("edit_email", "player@localhost");
    submit();
    harness.advance(0.5f);
    EXPECT_TRUE(posts().empty());
    // Together with the test above this fixes the order of a submit: the topic check comes first,
    // then the event, then the address check. Moving the event would change one of the two
    // results.
    EXPECT_EQ(events(), std::vector<std::string>{"Feedback_dialog_submit"});
    EXPECT_FALSE(overlayShown());
}

TEST_F(FeedbackDialogTest, ARowTappedTwiceIsUntickedAndFourTopicsDoNotScroll) {
    open();
    ASSERT_EQ(dialog->items.size(), 4u);
    EXPECT_FALSE(node<engine::ui::ListView>(dialog, "list")->isScrollBarEnabled());
    tickTopic(2);
    EXPECT_TRUE(dialog->items[2]->isSelected());
    // A second tap on the same row takes the selection back; it does not select again.
    tickTopic(2);
    EXPECT_FALSE(dialog->items[2]->isSelected());
    std::vector<std::string> options;
    for (const tessera::FeedbackItem* item : dialog->items) {
        options.push_back(item->option);
    }
    // Rows must follow the helper's order, because the tests address topics by index.
    EXPECT_EQ(options, FeedbackHelper::shared()->getOptions());
}

TEST_F(FeedbackDialogTest, ClearEmptiesOnlyTheAddressAndShowsWhileThereIsOne) {
    open();
    auto* clear = node<tessera::FlatButton>(dialog, "btn_clear");
    // The button starts hidden, as the address is empty; its visibility follows the address field
    // only, not the message.
    EXPECT_FALSE(clear->isVisible());
    type("edit_email", "a@b.co");
    EXPECT_TRUE(clear->isVisible());
    type("edit_content", "Text stays");
    tapAndWait(dialog, "btn_clear");
    EXPECT_EQ(node<engine::ui::EditBox>(dialog, "edit_email")->getText(), "");
    EXPECT_EQ(node<engine::ui::EditBox>(dialog, "edit_content")->getText(), "Text stays");
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(FeedbackDialogTest, PicturesFillUpToTheMaximumAndTheAddButtonComesBackAtTheEnd) {
    open();
    EXPECT_EQ(pictureRow(), std::vector<std::string>{"+"});
    attach(0);
    attach(1);
    attach(2);
    const std::vector<std::string> paths = attachedPaths();
    ASSERT_EQ(paths.size(), 3u);
    for (const std::string& path : paths) {
        EXPECT_TRUE(isCopyInCache(path, cacheDir)) << path;
    }
    // The third picture takes the last place, so the add button leaves the list and its pointer
    // becomes null.
    EXPECT_EQ(pictureRow(), (std::vector<std::string>{paths[2], paths[1], paths[0]})) << "newest first, no button";
    EXPECT_EQ(dialog->addPictureButton, nullptr);
    EXPECT_FALSE(dialog->pictureList->isScrollBarEnabled());

    // A fourth delivery while three are attached is ignored and not recorded.
    JavaSide::set("pickImage", {{"path", sources[3]}, {"status", 0}});
    // With the add button gone there is nothing to tap, so the picker is started directly to
    // produce the surplus delivery.
    maple::pickImage();
    deliverPicker();
    EXPECT_EQ(attachedPaths().size(), 3u);
    EXPECT_EQ(dialog->cachedPictures.size(), 3u);

    // pictures[1] is the second one attached, shown in the middle of the row. Removing it leaves
    // the third and the first, and the free place brings the button back behind them.
    tapAndWait(dialog->pictures[1], "delete_btn");
    EXPECT_EQ(pictureRow(), (std::vector<std::string>{paths[2], paths[0], "+"}));
    EXPECT_EQ(dialog->cachedPictures.size(), 3u) << "removed pictures stay recorded for deletion";
}

TEST_F(FeedbackDialogTest, APickerWithoutPermissionOpensThePrompt) {
    open();
    // Status 2 without a path stands for the missing permission; deliveries that carry a picture
    // use status 0.
    JavaSide::set("pickImage", {{"status", 2}});
    harness.tapNode(dialog->addPictureButton);
    deliverPicker();
    bool prompt = false;
    // The prompt is looked for among the scene's children, beside the form and not inside it.
    for (engine::Node* child : scene->getChildren()) {
        prompt = prompt || dynamic_cast<OpenSystemSettingDialog*>(child) != nullptr;
    }
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(dialog->pictures.empty());
}

TEST_F(FeedbackDialogTest, ASuccessfulPostThanksReportsZeroAndCloses) {
    open();
    events();
    fillValidForm();
    submit();
    // The post runs over a real loopback connection, so the test waits for the result callback
    // instead of a fixed number of frames.
    ASSERT_TRUE(until([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<int>{0});
    bool thanked = false;
    for (engine::Node* child : scene->getChildren()) {
        thanked = thanked || dynamic_cast<tessera::Toast*>(child) != nullptr;
    }
    EXPECT_TRUE(thanked) << "the thanks toast";
    ASSERT_EQ(posts().size(), 1u);
    const json sent = bodyOf(posts()[0]);
    EXPECT_EQ(sent["email"], "player@example.com");
    EXPECT_EQ(sent["option"][0]["answer"], json::array({"About Ads"}));
    EXPECT_EQ(sent["content"][0]["answer"][0], "The board froze after a combo.");
    // Without pictures the key is left out altogether, not sent as an empty string.
    EXPECT_FALSE(sent.contains("url"));
    EXPECT_TRUE(files->requests().empty()) << "no picture, no file service";
    // The result arrives before the form has finished closing, so the parent and overlay are
    // checked only after this.
    settle();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(events(), (std::vector<std::string>{"Feedback_dialog_submit", "Feedback_dialog_submit_success"}));
}

TEST_F(FeedbackDialogTest, PicturesAreStoredThenTheirAddressesPosted) {
    // One row of the table is one whole submission. The number of pre-upload replies also decides
    // how many pictures are attached, and a null url means that the submission has to fail before
    // the final post.
    struct Case {
        const char* name;
        std::vector<LoopbackReply> preUploads; // one per picture, in order
        std::vector<LoopbackReply> uploads;    // for the pictures that go to upload
        std::vector<std::string> seen;         // file-service paths in order
        const char* url;                       // the posted "url"; nullptr: nothing posted
    };
    // This reply already carries an address, so the picture needs no upload; the 41104 reply below
    // has none and sends the picture on to the upload.
    const auto stored = [](const char* url) { return okJson({{"ret", 0}, {"data", {{"url", url}}}}); };
    const auto notStored = okJson({{"ret", 41104}});
    const auto uploaded = [](const char* url) { return okJson({{"data", {{"url", url}}}}); };
    // The common rule: a usable text address in the pre-upload reply ends the work for that
    // picture, and these other replies lead to the upload. A ret of 0 is not enough, as the case
    // with the number 5 for an address shows. The last case also shows that one token serves all
    // three pictures and that addresses keep the order of attaching, not the newest-first order on
    // screen.
    const std::vector<Case> kCases = {
        {"41104 uploads", {notStored}, {uploaded("a")}, {kTokenPath, kPreUploadPath, kUploadPath}, "a"},
        {"another ret with an address is stored", {stored("a")}, {}, {kTokenPath, kPreUploadPath}, "a"},
        {"a failed pre-upload without reply uploads",
         {LoopbackReply::truncated(200, R"({"ret":0})", 3)},
         {uploaded("a")},
         {kTokenPath, kPreUploadPath, kUploadPath},
         "a"},
        {"a string ret uploads",
         {okJson({{"ret", "x"}})},
         {uploaded("a")},
         {kTokenPath, kPreUploadPath, kUploadPath},
         "a"},
        {"stored without an address uploads",
         {okJson({{"ret", 0}, {"data", {{"url", 5}}}})},
         {uploaded("a")},
         {kTokenPath, kPreUploadPath, kUploadPath},
         "a"},
        {"an upload without an address fails",
         {notStored},
         {okJson({{"data", {{"x", 1}}}})},
         {kTokenPath, kPreUploadPath, kUploadPath},
         nullptr},
        {"three pictures in the order attached",
         {stored("a"), stored("b"), stored("c")},
         {},
         {kTokenPath, kPreUploadPath, kPreUploadPath, kPreUploadPath},
         "a;b;c"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The paths are compared as a complete list, so requests of the previous case must not be
        // in it.
        freshServers();
        feedback->setReply(kFeedbackPath, okJson({{"ret", 0}}));
        files->setReply(kTokenPath, okJson({{"data", {{"token", "tok-1"}}}}));
        results.clear();
        open();
        fillValidForm();
        for (size_t i = 0; i < c.preUploads.size(); ++i) {
            attach(i);
        }
        // The replies are queued in order, so the first picture gets the first one. The upload
        // list can be shorter, because stored pictures never reach that step.
        files->setReplies(kPreUploadPath, c.preUploads);
        files->setReplies(kUploadPath, c.uploads);
        submit();
        ASSERT_TRUE(submissionEnded());
        EXPECT_EQ(fileServicePaths(), c.seen);
        if (c.url == nullptr) {
            // A picture without an address stops everything: no post without it, no result
            // callback, and the form keeps its pictures for another try.
            EXPECT_TRUE(posts().empty());
            EXPECT_TRUE(results.empty());
            EXPECT_EQ(dialog->getParent(), scene) << "the form stays";
            EXPECT_EQ(attachedPaths().size(), c.preUploads.size());
        } else {
            ASSERT_EQ(posts().size(), 1u);
            EXPECT_EQ(bodyOf(posts()[0])["url"], c.url);
            EXPECT_EQ(results, std::vector<int>{0});
        }
        // Replacing the scene and clearing the pointer lets the next case open a form of its own.
        harness.runScene(engine::Scene::create());
        scene = engine::Director::shared()->getRunningScene();
        dialog = nullptr;
    }
}

TEST_F(FeedbackDialogTest, UploadStepsRunATenthOfASecondApartOnTheDialogsClock) {
    open();
    fillValidForm();
    attach(0);
    attach(1);
    // Both pictures count as already stored, so the only requests to time are the token and two
    // pre-uploads.
    files->setReply(kPreUploadPath, okJson({{"ret", 0}, {"data", {{"url", "stored"}}}}));
    // The token is held until the tap's frames are over, so that every frame of the wait below is counted.
    files->setReply(kTokenPath, LoopbackReply::heldUntilRelease(okJson({{"data", {{"token", "tok-1"}}}})));
    tap(dialog, "btn_submit");
    ASSERT_TRUE(files->waitForRequests(1));
    files->releaseHangs();
    // Each reply is handled without moving the clock; then frames run one by one until the next request is
    // sent (how long it takes to arrive is the machine's business, not the dialog's clock).
    const auto framesUntilRequest = [&](size_t count) {
        // A pending request in the client marks the moment of sending. The limit of 60 frames, one
        // second of the dialog's clock, ends the loop if no request comes; the wait after it then
        // fails.
        int frames = 0;
        while (engine::HttpClient::shared().getPendingCount() == 0 && frames < 60) {
            harness.step();
            ++frames;
        }
        EXPECT_TRUE(files->waitForRequests(count));
        return frames;
    };
    // A non-empty token shows that the reply has been handled, so the count starts at the
    // beginning of the delay.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return !dialog->uploadToken.empty(); }));
    const int first = framesUntilRequest(2);
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return dialog->uploadedUrls.size() == 1; }));
    const int second = framesUntilRequest(3);
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return dialog->uploadedUrls.size() == 2; }));
    for (int frames : {first, second}) {
        // 0.1 s times 60 frames is 6 frames. Fewer would mean that the step skipped its delay; a
        // seventh is accepted because the delay need not end exactly on a frame.
        EXPECT_GE(frames, 6) << "0.1 s at 60 frames a second";
        EXPECT_LE(frames, 7);
    }
    EXPECT_EQ(fileServicePaths(), (std::vector<std::string>{kTokenPath, kPreUploadPath, kPreUploadPath}));
    EXPECT_TRUE(until([&] { return !results.empty(); }));
}

TEST_F(FeedbackDialogTest, TheWireCarriesTheTokenRequestTheDigestAndTheMultipartBody) {
    open();
    fillValidForm();
    attach(0);
    const std::string path = dialog->pictures[0]->path;
    submit();
    ASSERT_TRUE(until([&] { return !results.empty(); }));
    const std::vector<RecordedRequest> seen = files->requests();
    // One picture that is not stored yet takes three requests: token, pre-upload and upload, in
    // this order.
    ASSERT_EQ(seen.size(), 3u);
    const json token = bodyOf(seen[0]);
    const std::string uid = "app-instance-1";
    // The signature is the MD5 of uid, key and package name joined in exactly this order without
    // separators. The comparison is between JSON values, so the order of the keys in the body is
    // free.
    EXPECT_EQ(token,
              json({{"uid", uid},
                    {"signature", tessera::computeMD5Hex(uid + tessera::kFileServiceApiKey + "com.example.blocks")},
                    {"pkg", "com.example.blocks"}}));
    // The digest is computed from the source picture while the dialog reads its cached copy, so
    // this also proves that the copy has the same bytes. The access value is the string "2", not a
    // number.
    EXPECT_EQ(bodyOf(seen[1]),
              json({{"md5", tessera::computeMD5Hex(fileBytes(sources[0]))}, {"access", "2"}, {"token", "tok-1"}}));
    const std::string boundary = "--------------------------987836195764361469452437";
    // In the body each boundary gets two more hyphens in front, while the header below names it
    // without them.
    const std::string delimiter = "\r\n--" + boundary;
    // The body is compared byte for byte. It opens with a line break, because the delimiter starts
    // with one. The access and token values end with a line break of their own before the next
    // delimiter, the file bytes do not. The file name is that of the cached copy, not of the
    // source.
    const std::string expected =
        delimiter + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
        std::filesystem::path(path).filename().string() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
        fileBytes(sources[0]) + delimiter + "\r\nContent-Disposition: form-data; name=\"access\"\r\n\r\n2\r\n" +
        delimiter + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\ntok-1\r\n" + delimiter + "--";
    EXPECT_EQ(seen[2].body, expected);
    EXPECT_EQ(seen[2].header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    for (const RecordedRequest& request : posts()) {
        EXPECT_EQ(request.header("token"), "") << "no session token on the feedback service";
    }
}

// One way for a request to fail, together with the time-out under which the submission runs.
struct Fault {
    const char* name;
    LoopbackReply reply;
    // Long, so that a hang ends only when the test cuts it off; short only where the time-out is the fault.
    double timeoutSeconds = 15;
};

std::vector<Fault> networkFaults() {
    // The 500 carries a body that would be valid for several steps, so a step that ignored the
    // status code would pass wrongly. In "200 wrong kinds" the data member is a string where an
    // object is expected. The hang appears twice: once ended by the test closing the connection,
    // once by the client's own time-out of half a second.
    return {
        {"500", LoopbackReply::make(500, R"({"ret":0,"data":{"url":"u","token":"t"}})")},
        {"200 not JSON", LoopbackReply::make(200, "<html>")},
        {"200 wrong kinds", LoopbackReply::make(200, R"({"ret":3,"data":"x"})")},
        {"truncated", LoopbackReply::truncated(200, R"({"data":{"url":"u","token":"t"}})", 5)},
        {"dropped", LoopbackReply::dropped()},
        {"hang cut off", LoopbackReply::hanging()},
        {"hang until the time-out", LoopbackReply::hanging(), 0.5},
    };
}

TEST_F(FeedbackDialogTest, EachFaultOfEachStepEndsTheSubmissionAndKeepsTheForm) {
    const std::vector<const char*> kSteps = {kTokenPath, kPreUploadPath, kUploadPath, kFeedbackPath};
    for (const char* step : kSteps) {
        for (const Fault& fault : networkFaults()) {
            // A pre-upload answer without a usable "ret" or address goes on to the upload: only a refusal with
            // another "ret" (the 500 here) ends the pass there.
            const bool preUploadFallsThrough = std::string(step) == kPreUploadPath && std::string(fault.name) != "500";
            // The final post's reply has no members to read.
            const bool finalPostHasNoMembers =
                std::string(step) == kFeedbackPath && std::string(fault.name) == "200 wrong kinds";
            // Every request of the submission runs with the time-out: only the first one may be short.
            const bool timeOutAfterTheFirst = fault.timeoutSeconds < 1 && std::string(step) != kTokenPath;
            // Of the 4 x 7 = 28 pairs 19 remain: all 7 for the token, only the 500 for the
            // pre-upload, 6 for the upload without the time-out, and 5 for the final post without
            // the time-out and the wrong kinds.
            if (preUploadFallsThrough || finalPostHasNoMembers || timeOutAfterTheFirst) {
                continue;
            }
            SCOPED_TRACE(std::string(step) + ": " + fault.name);
            freshServers();
            const auto serve = [&](const char* path, LoopbackReply good) {
                // The paths are C strings, so one side is turned into std::string to compare the
                // text and not the pointers.
                LoopbackServer& server = path == std::string(kFeedbackPath) ? *feedback : *files;
                server.setReply(path, path == std::string(step) ? fault.reply : std::move(good));
            };
            serve(kTokenPath, okJson({{"data", {{"token", "tok-1"}}}}));
            // This answer sends the picture on to the upload; with a stored address the upload
            // step would never be reached and its faults would go untested.
            serve(kPreUploadPath, okJson({{"ret", 41104}}));
            serve(kUploadPath, okJson({{"data", {{"url", "https://files.example/p1"}}}}));
            serve(kFeedbackPath, okJson({{"ret", 0}}));
            results.clear();
            open();
            fillValidForm("Kept text");
            attach(0);
            // Set just before the submit, and put back to 15 once the submission has ended, so
            // that the recovery below does not run under the short limit.
            tessera::kRequestTimeoutSeconds = fault.timeoutSeconds;
            submit();
            // Only the hang that the test ends itself comes here; the other one must run into its
            // time-out undisturbed.
            if (fault.reply.hang && fault.timeoutSeconds > 1) {
                LoopbackServer& held = step == std::string(kFeedbackPath) ? *feedback : *files;
                ASSERT_TRUE(until([&] {
                    const std::vector<RecordedRequest> seen = held.requests();
                    // The last request has to be the step under test; earlier steps on the same
                    // server are answered normally and come first.
                    return !seen.empty() && seen.back().path == step;
                }));
                EXPECT_TRUE(overlayShown()) << "the overlay stays while the step hangs";
                EXPECT_TRUE(results.empty());
                held.releaseHangs();
            }
            // Waits up to 20 seconds, longer than the request time-out of 15, so that a slow
            // failure still ends within the wait.
            ASSERT_TRUE(submissionEnded(20));
            tessera::kRequestTimeoutSeconds = 15;
            EXPECT_TRUE(results.empty());
            EXPECT_EQ(dialog->getParent(), scene);
            EXPECT_TRUE(dialog->items[0]->isSelected());
            EXPECT_EQ(node<engine::ui::EditBox>(dialog, "edit_email")->getText(), "player@example.com");
            EXPECT_EQ(node<engine::ui::EditBox>(dialog, "edit_content")->getText(), "Kept text");
            EXPECT_EQ(dialog->pictures.size(), 1u);

            // The service recovers: the second submission goes through and stores nothing twice.
            feedback->releaseHangs();
            // In the time-out case nobody has released the held reply yet; this is done before the
            // servers get their good answers.
            files->releaseHangs();
            const size_t uploadsBefore = [&] {
                size_t n = 0;
                for (const std::string& path : fileServicePaths()) {
                    n += path == std::string(kUploadPath) ? 1u : 0u;
                }
                return n;
            }();
            // True only if the first pass got as far as the address, which is the case when the
            // final post was the step that failed.
            const bool pictureStored = !dialog->uploadedUrls.empty();
            // A different token from the first pass, since the second submission asks for a new
            // one.
            files->setReply(kTokenPath, okJson({{"data", {{"token", "tok-2"}}}}));
            files->setReply(kPreUploadPath, okJson({{"ret", 41104}}));
            files->setReply(kUploadPath, okJson({{"data", {{"url", "https://files.example/p1"}}}}));
            feedback->setReply(kFeedbackPath, okJson({{"ret", 0}}));
            const size_t postsBefore = posts().size();
            submit();
            ASSERT_TRUE(until([&] { return !results.empty(); }, 20));
            EXPECT_EQ(results, std::vector<int>{0});
            size_t uploadsAfter = 0;
            for (const std::string& path : fileServicePaths()) {
                uploadsAfter += path == std::string(kUploadPath) ? 1u : 0u;
            }
            // A picture whose address is known must not be uploaded again, so the difference is 0
            // then; after a fault in an earlier step it has to be exactly 1.
            EXPECT_EQ(uploadsAfter - uploadsBefore, pictureStored ? 0u : 1u);
            // The count need not start at zero: with a fault in the final post, the failed attempt
            // was recorded too. The last post is therefore the one to inspect.
            ASSERT_GT(posts().size(), postsBefore);
            const json sent = bodyOf(posts().back());
            EXPECT_EQ(sent["content"][0]["answer"][0], "Kept text");
            EXPECT_EQ(sent["url"], "https://files.example/p1");
            harness.runScene(engine::Scene::create());
            scene = engine::Director::shared()->getRunningScene();
            dialog = nullptr;
        }
    }
}

TEST_F(FeedbackDialogTest, ASecondSubmissionAsksANewTokenAndPostsTheStoredAddresses) {
    open();
    fillValidForm();
    attach(0);
    attach(1);
    files->setReply(kPreUploadPath, okJson({{"ret", 0}, {"data", {{"url", "stored"}}}}));
    // Both pictures get their addresses and only the final post fails, which leaves the second
    // submission nothing to do but ask for a token and post.
    feedback->setReply(kFeedbackPath, LoopbackReply::make(500, ""));
    submit();
    ASSERT_TRUE(submissionEnded());
    ASSERT_EQ(posts().size(), 1u);
    feedback->setReply(kFeedbackPath, okJson({{"ret", 0}}));
    const size_t before = files->requests().size();
    submit();
    ASSERT_TRUE(until([&] { return !results.empty(); }));
    std::vector<std::string> second;
    const std::vector<std::string> all = fileServicePaths();
    // Keeps only the requests after the first submission, by skipping as many paths as had been
    // recorded before it.
    second.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(second, std::vector<std::string>{kTokenPath});
    // Equal addresses are not merged: two pictures give two entries, even if the service returned
    // the same text for both.
    EXPECT_EQ(bodyOf(posts().back())["url"], "stored;stored");
}

TEST_F(FeedbackDialogTest, LeavingDeletesPickedCopiesInsideTheWritableFolderOnly) {
    open();
    attach(0);
    attach(1);
    // A copy of the list, because the paths are still needed after the form has closed.
    const std::vector<std::string> copies = dialog->cachedPictures;
    // Taking a picture out of the form does not delete its file; the loop below still finds both
    // copies on disk, and they go only when the form is left.
    tapAndWait(dialog->pictures[0], "delete_btn");
    // A picker that hands over the gallery's own file, outside the app's folder.
    engine::testing::TempDir outside(false);
    const std::string gallery = outside.file("gallery.png");
    ASSERT_TRUE(testsupport::writeFlatPng(gallery, 16, 16, {10, 10, 10, 255}));
    engine::EventDispatcher* events = engine::Director::shared()->getEventDispatcher();
    ImagePickerEvent picked{gallery, 0};
    // The event is sent directly, without the Java side, which would have made a copy in the cache
    // first.
    events->dispatchCustomEvent(kImagePickerEvent, &picked);
    // The outside file is recorded like the others. What protects it is the check of its folder at
    // deletion time, so that check must stay.
    ASSERT_EQ(dialog->cachedPictures.size(), 3u);
    for (const std::string& copy : copies) {
        ASSERT_TRUE(exists(copy));
    }
    tapAndWait(dialog, "btn_close");
    settle();
    // Closing by the button reports 1, where a successful post reports 0.
    EXPECT_EQ(results, std::vector<int>{1});
    for (const std::string& copy : copies) {
        EXPECT_FALSE(exists(copy)) << copy;
    }
    EXPECT_TRUE(exists(gallery)) << "the player's own photo stays";
}

TEST_F(FeedbackDialogTest, AReplyAfterTheFormLeftOnlyHidesTheOverlay) {
    // The post never gets an answer by itself, which gives the test time to remove the form while
    // the request is under way.
    feedback->setReply(kFeedbackPath, LoopbackReply::hanging());
    open();
    fillValidForm();
    submit();
    ASSERT_TRUE(feedback->waitForRequests(1));
    ASSERT_TRUE(overlayShown());
    // Drops the submit event, so that any event found at the end must come from the late reply.
    events();
    dialog->removeFromParent();
    // The overlay goes with the form at once, without waiting for the reply; otherwise it would
    // cover the scene until the request failed.
    EXPECT_FALSE(overlayShown()) << "the submission ended with the form";
    feedback->releaseHangs();
    tessera::kRequestTimeoutSeconds = 15;
    // The held connection closes without an answer: the reply arrives as a failed transfer.
    ASSERT_TRUE(until([&] { return dialog->getReferenceCount() == 1; }));
    // By now the reference count has dropped to one, so the finished request no longer holds the
    // dialog. The late reply must neither call the result callback nor send an event.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(events().empty());
}

} // namespace
} // namespace feedbacktest
