/*
 * Publishes texts through a Publisher and checks what reaches the host's sentence component. The
 * fixture registers a recording host, so a successful Publish ends in a log entry that is compared
 * with the one communicate() builds. Some tests swap, fail or remove that component before
 * publishing, which works because the component is looked up at the call and not when the
 * publisher is made.
 */
#include "fakes/recording_host.h"
#include "support/module_fixture.h"

#include <halvenrow/error.h>
#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;

Call communicate(const QString& text)
{
    return Call{QStringLiteral("Communicate"), {text, kPublisherClsid}};
}

class PublisherTest : public testing::ModuleTest {
protected:
    // The body runs after log and publisher are constructed, so the factories may refer to log.
    PublisherTest() { testing::registerRecordingHost(module().hostComponents(), log); }

    testing::HostLog log;
    Publisher publisher;
};

TEST_F(PublisherTest, handsTheTextToANewSentenceWithItsClassIdentifier)
{
    const QVariant result = publisher.Publish(QStringLiteral("Θέλω νερό"));
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Θέλω νερό"))}));
    EXPECT_EQ(log.instancesCreated, 1);
    EXPECT_FALSE(result.isValid()) << "the result is always empty";
    // The other checks compare with the constant itself; the literal here pins its value.
    EXPECT_EQ(kPublisherClsid, QStringLiteral("{187BEF5A-1E7B-4F82-9952-55B48E45D23A}"));
}

TEST_F(PublisherTest, everyCallUsesItsOwnSentenceInCallOrder)
{
    // The repeated text shows that equal texts are neither merged nor served by one shared
    // instance.
    publisher.Publish(QStringLiteral("Πονάω"));
    publisher.Publish(QStringLiteral("Πονάω"));
    publisher.Publish(QStringLiteral("Κρυώνω"));
    EXPECT_EQ(log.calls,
              (Calls{communicate(QStringLiteral("Πονάω")), communicate(QStringLiteral("Πονάω")),
                     communicate(QStringLiteral("Κρυώνω"))}));
    EXPECT_EQ(log.instancesCreated, 3);
}

TEST_F(PublisherTest, anEmptyTextIsPassedOnUnchanged)
{
    publisher.Publish(QString());
    publisher.Publish(QStringLiteral("  "));
    EXPECT_EQ(log.calls, (Calls{communicate(QString()), communicate(QStringLiteral("  "))}));
}

// A sentence component that records the sender it was handed, then changes both arguments it
// holds by reference, as a host may.
class RewritingSentence : public Sentence {
public:
    explicit RewritingSentence(QStringList& senders)
        : m_senders(senders)
    {
    }
    void Communicate(QString& text, QVariant& sender) override
    {
        // Recorded before the overwrite, so the list holds what the publisher passed in.
        m_senders << sender.toString();
        text = QStringLiteral("changed");
        sender = QStringLiteral("changed");
    }

private:
    QStringList& m_senders;
};

TEST_F(PublisherTest, theHostWorksOnACopyAndTheSenderIsSetAgainOnEveryCall)
{
    QStringList senders;
    module().hostComponents().registerFactory(
        kSentenceComponent, [&senders] { return std::make_unique<RewritingSentence>(senders); });
    const QString text = QStringLiteral("Βοήθεια");
    publisher.Publish(text);
    publisher.Publish(text);
    EXPECT_EQ(text, QStringLiteral("Βοήθεια"));
    // A sender variable kept between calls would arrive as "changed" the second time.
    EXPECT_EQ(senders, (QStringList{kPublisherClsid, kPublisherClsid}));
}

TEST_F(PublisherTest, aFailingSentenceIsTheFailureOfTheCall)
{
    log.failing << QStringLiteral("Communicate");
    EXPECT_THROW(publisher.Publish(QStringLiteral("Νερό")), Error);
    log.failing.clear();
    publisher.Publish(QStringLiteral("Νερό"));
    // The failed call leaves no entry, so this one belongs to the second Publish.
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Νερό"))})) << "nothing is retried";
}

TEST_F(PublisherTest, aHostWithoutSentenceComponentIsTheFailureOfTheCall)
{
    module().hostComponents().unregisterFactory(kSentenceComponent);
    EXPECT_THROW(publisher.Publish(QStringLiteral("Νερό")), Error);
}

} // namespace
} // namespace halvenrow
