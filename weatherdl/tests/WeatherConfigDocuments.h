// Small configuration documents of both forms, as the data-centre control writes them, and the chart kit
// version that picks the form, for the tests.
#pragma once

#include "senc/SdkVersions.h"

#include <string>

namespace weatherdltest {

// The chart kit version for one test, restored afterwards.
class KitVersion {
public:
    // The initialiser list runs before the body, so saved_ takes the old value before v replaces
    // it. With 404 in the global, KitVersion(405) keeps 404 and sets 405. Nested objects unwind in
    // reverse order, each putting back what it found.
    explicit KitVersion(int v) : saved_(sdkVersions.ChartKitVersion) { sdkVersions.ChartKitVersion = v; }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // test's version does not leak into the next.
    ~KitVersion() { sdkVersions.ChartKitVersion = saved_; }
    // A copy would restore the version a second time, at the end of its own life, and could
    // overwrite a version that another test had set by then.
    KitVersion(const KitVersion&) = delete;
    KitVersion& operator=(const KitVersion&) = delete;

private:
    // The global's value before this object, not the version under test.
    int saved_;
};

// Fields with items and an unknown field and group that the program must carry through.
inline std::string FlatDocument()
{
    // The literal starts right after the bracket because an XML declaration must be the very first
    // text of a document. The numbers and flags the record models are its own defaults, so a test
    // that wants to prove a value travelled has to change it first. The ID Timeout occurs twice,
    // 30 at the top and 77 under Other, so a lookup by ID that ignored the group could pick the
    // wrong one. The list items share one line here, which lets the tests see the line breaks that
    // saving adds.
    return R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>
<!-- written by the control -->
<Saved_Configuration>
<field ID="ProtocolType" caption="Type" type="list" value="1"><item ID="1" caption="Internet" value="1"/><item ID="5" caption="E-Mail" value="5"/></field>
<field ID="Host" caption="Server" value="1"/>
<field ID="Timeout" caption="Timeout" value="30"/>
<field ID="AttachmentSize" caption="Attachment" value="1000"/>
<field ID="Unknown" caption="Kept" value="as it was"/>
<group ID="HTTPGroup" caption="HTTP" filter="1">
 <field ID="HttpAutoSendReceive" caption="Auto" value="true"/>
 <field ID="EnableBreakRecovery" caption="Recovery" value="true"/>
 <field ID="HTTPProxyType" caption="Proxy" value="0"/>
 <group ID="HTTPProxy" caption="Proxy" filter="3">
  <field ID="HTTPProxyServer" caption="Server" value=""/>
  <field ID="HTTPProxyPort" caption="Port" value="3128"/>
  <field ID="HTTPProxyAuthType" caption="Login" value="2"/>
  <group ID="HTTPProxyCredentials" caption="Credentials" filter="1">
   <field ID="HTTPProxyUser" caption="User" value=""/>
   <field ID="HTTPProxyPassword" caption="Password" type="password" value=""/>
  </group>
 </group>
</group>
<group ID="MAIL" caption="Mail" filter="5">
 <field ID="SmtpAutoSendReceive" caption="Auto" value="true"/>
 <field ID="POP3CheckReplyInterval" caption="Interval" value="5"/>
 <group ID="SMTP" caption="Out" filter="">
  <field ID="ReplyToAddress" caption="Reply" value=""/>
  <field ID="SMTPServerName" caption="Server" value=""/>
  <field ID="SMTPServerPort" caption="Port" value="25"/>
  <field ID="SMTPUserName" caption="User" value=""/>
  <field ID="SMTPPassword" caption="Password" value=""/>
 </group>
 <group ID="POP3" caption="In" filter="">
  <field ID="POP3ServerName" caption="Server" value=""/>
  <field ID="POP3ServerPort" caption="Port" value="110"/>
  <field ID="POP3UserName" caption="User" value=""/>
  <field ID="POP3Password" caption="Password" value=""/>
 </group>
</group>
<group ID="Folder" caption="Folder" filter="7">
 <field ID="SendPath" caption="Send" value=""/>
 <field ID="ReceivePath" caption="Receive" value=""/>
 <field ID="FldRmAftDwnld" caption="Remove" value="true"/>
</group>
<group ID="File" caption="File" filter="8">
 <field ID="FileRmAftDwnld" caption="Remove" value="true"/>
</group>
<group ID="Other" caption="Not ours" filter="9">
 <field ID="Timeout" caption="Elsewhere" value="77"/>
</group>
</Saved_Configuration>
)";
}

// The same settings sorted by transport, as read from version 405 on. The record's Timeout comes
// from HttpTimeout inside HTTPGroup here, not from a top-level Timeout, and each mail or folder
// transport has an attachment size of its own. Host, AttachmentSize and the two removal flags have
// no field in this form, so a test cannot expect changes to them to survive a save.
inline std::string GroupedDocument()
{
    // POP3 stands before SMTP here and after it in the flat document, so code that reads both
    // forms cannot count on one order of the mail groups. ProtocolType stays at the top level,
    // outside the groups, and the unknown field sits beside it to be carried through a save. As in
    // the flat document, the declaration names UTF-16 although the string holds 8-bit text; the
    // tests either parse it directly or store it with SaveTextFileUtf16.
    return R"(<?xml version="1.0" encoding="UTF-16"?>
<Saved_Configuration>
<field ID="ProtocolType" caption="Type" value="1"><item ID="1" caption="Internet" value="1"/></field>
<field ID="Unknown" caption="Kept" value="as it was"/>
<group ID="HTTPGroup" caption="HTTP" filter="1">
 <field ID="HttpHost" caption="Host" value="http://localhost/datacenterx/DataCenter.asmx"/>
 <field ID="HttpTimeout" caption="Timeout" value="30"/>
 <field ID="HttpAutoSendReceive" caption="Auto" value="true"/>
 <field ID="EnableBreakRecovery" caption="Recovery" value="true"/>
 <field ID="HttpCheckReplyInterval" caption="Interval" value="20"/>
 <field ID="HTTPProxyType" caption="Proxy" value="0"/>
 <group ID="HTTPProxy" caption="Proxy" filter="3">
  <field ID="HTTPProxyServer" caption="Server" value=""/>
  <field ID="HTTPProxyPort" caption="Port" value="3128"/>
  <field ID="HTTPProxyAuthType" caption="Login" value="2"/>
  <group ID="HTTPProxyCredentials" caption="Credentials" filter="1">
   <field ID="HTTPProxyUser" caption="User" value=""/>
   <field ID="HTTPProxyPassword" caption="Password" value=""/>
  </group>
 </group>
</group>
<group ID="SMTPPOP3Group" caption="Mail" filter="5">
 <field ID="SmtpMailAddress" caption="To" value="weather@example.org"/>
 <field ID="SmtpTimeout" caption="Timeout" value="30"/>
 <field ID="SmtpAutoSendReceive" caption="Auto" value="true"/>
 <field ID="POP3CheckReplyInterval" caption="Interval" value="5"/>
 <field ID="SmtpAttachmentSize" caption="Attachment" value="1000"/>
 <group ID="POP3" caption="In" filter="">
  <field ID="POP3ServerName" caption="Server" value=""/>
  <field ID="POP3ServerPort" caption="Port" value="110"/>
  <field ID="POP3UserName" caption="User" value=""/>
  <field ID="POP3Password" caption="Password" value=""/>
 </group>
 <group ID="SMTP" caption="Out" filter="">
  <field ID="ReplyToAddress" caption="Reply" value=""/>
  <field ID="SMTPServerName" caption="Server" value=""/>
  <field ID="SMTPServerPort" caption="Port" value="25"/>
  <field ID="SMTPUserName" caption="User" value=""/>
  <field ID="SMTPPassword" caption="Password" value=""/>
 </group>
</group>
<group ID="MAPIGroup" caption="MAPI" filter="6">
 <field ID="MapiMailAddress" caption="To" value="weather@example.org"/>
 <field ID="MapiAttachmentSize" caption="Attachment" value="1000"/>
 <field ID="MapiCheckReplyInterval" caption="Interval" value="5"/>
</group>
<group ID="FOLDERGroup" caption="Folder" filter="7">
 <field ID="SendPath" caption="Send" value=""/>
 <field ID="ReceivePath" caption="Receive" value=""/>
 <field ID="FolderAttachmentSize" caption="Attachment" value="1000"/>
</group>
<group ID="FILEGroup" caption="File" filter="8">
 <field ID="FileAttachmentSize" caption="Attachment" value="1000"/>
</group>
</Saved_Configuration>
)";
}

} // namespace weatherdltest
