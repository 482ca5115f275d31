// The demo overlay in a test's working folder, as scripts/run installs it (demohome --overlay), and the demo
// cells as the chart database its layer is offered over.
#pragma once

#include "devtools/demohome/DemoOverlay.h"
#include "devtools/overlayset/DemoSigning.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void InstallDemoOverlay(const QString& home)
{
    std::string error;
    const QString certificate = QDir(QStringLiteral(CORVI_DEMO_CERTIFICATE_DIR))
                                    .filePath(QString::fromLatin1(overlayset::kDemoCertificateName) + ".CRT");
    ASSERT_TRUE(demohome::TrustCertificate(home, certificate, &error)) << error;
    ASSERT_TRUE(demohome::InstallOverlaySet(home, QStringLiteral(CORVI_DEMO_OVERLAY_DIR), &error)) << error;
}

inline void UseDemoChartsAsOverlayDatabase(const QString& home)
{
    std::string error;
    ASSERT_TRUE(demohome::ChartsAsOverlayDatabase(home, DemoChartsDir(), &error)) << error;
}

} // namespace testsupport
