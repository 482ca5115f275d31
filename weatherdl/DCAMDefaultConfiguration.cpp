// The data-centre client's own configuration, what it works with until the operator saves one: Internet
// transport to the data centre's web service, automatic proxy, no mail account.
#include "weatherdl/DCAMControl.h"

#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLConfig.h"

namespace {

// The flat layout in its order; the preamble and the proxy, SMTP and POP3 groups serve the grouped one too.
const char* const kDefaultPreamble = R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>
<Saved_Configuration>
<field ID="ProtocolType" caption="Communication" type="list" value="1"><item ID="1" caption="Internet" value="1"/><item ID="5" caption="E-Mail" value="5"/></field>
)";

// Leaves HTTPGroup open so that the proxy group can nest in it; kDefaultFlatMail closes it.
// Timeout and AttachmentSize stand outside the groups here, one value for the whole document,
// where the grouped layout has HttpTimeout and SmtpTimeout apart.
const char* const kDefaultFlatHead = R"(<field ID="Host" caption="Server" value="1"/>
<field ID="Timeout" caption="Timeout" value="30"/>
<field ID="AttachmentSize" caption="Attachment size" value="1000"/>
<group ID="HTTPGroup" caption="HTTP" filter="1">
 <field ID="HttpAutoSendReceive" caption="Send and receive" value="true"/>
 <field ID="EnableBreakRecovery" caption="Break recovery" value="true"/>
 <field ID="HTTPProxyType" caption="Proxy" value="0"/>
)";

// Closes every group it opens, so it fits both layouts, but it has to follow a piece that leaves
// HTTPGroup open. Its filter of 3 differs from the HTTPProxyType of 0 written just before it, as
// the credentials' filter of 1 does from the HTTPProxyAuthType of 2.
const char* const kDefaultProxyGroup = R"( <group ID="HTTPProxy" caption="Proxy" filter="3">
  <field ID="HTTPProxyServer" caption="Server" value=""/>
  <field ID="HTTPProxyPort" caption="Port" value="3128"/>
  <field ID="HTTPProxyAuthType" caption="Login" value="2"/>
  <group ID="HTTPProxyCredentials" caption="Credentials" filter="1">
   <field ID="HTTPProxyUser" caption="User" value=""/>
   <field ID="HTTPProxyPassword" caption="Password" type="password" value=""/>
  </group>
 </group>
)";

// The first tag ends HTTPGroup from kDefaultFlatHead; MAIL stays open for the SMTP and POP3 groups
// until kDefaultFlatTail.
const char* const kDefaultFlatMail = R"(</group>
<group ID="MAIL" caption="Mail" filter="5">
 <field ID="SmtpAutoSendReceive" caption="Send and receive" value="true"/>
 <field ID="POP3CheckReplyInterval" caption="Check interval" value="5"/>
)";

// Complete in itself, like the POP3 group, so the two can go in either order: the flat layout puts
// SMTP first, the grouped one POP3.
const char* const kDefaultSmtpGroup = R"( <group ID="SMTP" caption="Outgoing" filter="">
  <field ID="ReplyToAddress" caption="Reply to" value=""/>
  <field ID="SMTPServerName" caption="Server" value=""/>
  <field ID="SMTPServerPort" caption="Port" value="25"/>
  <field ID="SMTPUserName" caption="User" value=""/>
  <field ID="SMTPPassword" caption="Password" type="password" value=""/>
 </group>
)";

const char* const kDefaultPop3Group = R"( <group ID="POP3" caption="Incoming" filter="">
  <field ID="POP3ServerName" caption="Server" value=""/>
  <field ID="POP3ServerPort" caption="Port" value="110"/>
  <field ID="POP3UserName" caption="User" value=""/>
  <field ID="POP3Password" caption="Password" type="password" value=""/>
 </group>
)";

// Closes MAIL first and ends with the root element that the preamble opened, so nothing can be
// appended after it.
const char* const kDefaultFlatTail = R"(</group>
<group ID="Folder" caption="Folder" filter="7">
 <field ID="SendPath" caption="Send" value=""/>
 <field ID="ReceivePath" caption="Receive" value=""/>
 <field ID="FldRmAftDwnld" caption="Remove after download" value="true"/>
</group>
<group ID="File" caption="File" filter="8">
 <field ID="FileRmAftDwnld" caption="Remove after download" value="true"/>
</group>
</Saved_Configuration>
)";

// The grouped layout's own parts, around the data centre's addresses.
const char* const kDefaultGroupedHead = R"(<group ID="HTTPGroup" caption="HTTP" filter="1">
 <field ID="HttpHost" caption="Host" value=")";

// Begins with the quote that ends the HttpHost value: the head stops right after value=" and the
// address goes between them. The address is inserted as it is, without XML escaping.
const char* const kDefaultGroupedTail = R"("/>
 <field ID="HttpTimeout" caption="Timeout" value="30"/>
 <field ID="HttpAutoSendReceive" caption="Send and receive" value="true"/>
 <field ID="EnableBreakRecovery" caption="Break recovery" value="true"/>
 <field ID="HttpCheckReplyInterval" caption="Check interval" value="20"/>
 <field ID="HTTPProxyType" caption="Proxy" value="0"/>
)";

// Closes HTTPGroup, opens the mail group and again stops inside an attribute value, this time for
// the mail address.
const char* const kDefaultGroupedMail = R"(</group>
<group ID="SMTPPOP3Group" caption="Mail" filter="5">
 <field ID="SmtpMailAddress" caption="Data centre" value=")";

// Ends the SmtpMailAddress value and leaves SMTPPOP3Group open for the POP3 and SMTP groups.
const char* const kDefaultGroupedMailTail = R"("/>
 <field ID="SmtpTimeout" caption="Timeout" value="30"/>
 <field ID="SmtpAutoSendReceive" caption="Send and receive" value="true"/>
 <field ID="POP3CheckReplyInterval" caption="Check interval" value="5"/>
 <field ID="SmtpAttachmentSize" caption="Attachment size" value="1000"/>
)";

// The first tag closes SMTPPOP3Group, the last one the root.
const char* const kDefaultGroupedEnd = R"(</group>
<group ID="FOLDERGroup" caption="Folder" filter="7">
 <field ID="SendPath" caption="Send" value=""/>
 <field ID="ReceivePath" caption="Receive" value=""/>
 <field ID="FolderAttachmentSize" caption="Attachment size" value="1000"/>
</group>
<group ID="FILEGroup" caption="File" filter="8">
 <field ID="FileAttachmentSize" caption="Attachment size" value="1000"/>
</group>
</Saved_Configuration>
)";

} // namespace

// Replaces whatever text held and reads no member, so the answer is the same before and after
// SetTransport.
int32_t DCAMControl::GetConfiguration(std::string& text, bool grouped) const
{
    // Each branch starts with a std::string because two character pointers cannot be added. The
    // order of the pieces keeps the tags balanced: in the flat branch the head opens HTTPGroup,
    // the mail piece closes it and opens MAIL, and the tail closes MAIL and the root.
    text = grouped
               ? std::string(kDefaultPreamble) + kDefaultGroupedHead + kDataCentreWebService +
                     kDefaultGroupedTail + kDefaultProxyGroup + kDefaultGroupedMail + kDataCentreMailAddress +
                     kDefaultGroupedMailTail + kDefaultPop3Group + kDefaultSmtpGroup + kDefaultGroupedEnd
               : std::string(kDefaultPreamble) + kDefaultFlatHead + kDefaultProxyGroup + kDefaultFlatMail +
                     kDefaultSmtpGroup + kDefaultPop3Group + kDefaultFlatTail;
    return dcam::kOk;
}
