// The studio's programs do not link the network module: they open it from where the build and the
// installation put it, relative to the program. This suite's program does not link it either.
#include "network/VazeNetworkModule.h"

#include <QObject>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

TEST(NetworkModuleTest, OpensFromBesideTheProgram) {
    ASSERT_EQ(::dlsym(RTLD_DEFAULT, VevoZov::vazeNetworkModuleFactoryName), nullptr)
        << "this program links the network module, so opening it is not tested here";
    QString error;
    VevoZov::VazeNetworkModule* network = VevoZov::VazeNetwork::module(&error);
    ASSERT_NE(network, nullptr) << error.toStdString();
    EXPECT_EQ(VevoZov::VazeNetwork::module(), network);
    QObject owner;
    QNetworkAccessManager* session = network->createSession(&owner);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(network->sessionObject(session)->parent(), &owner);
}

} // namespace
