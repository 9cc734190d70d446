"""Decodes a message the test server saved, with Python's own e-mail parser,
and prints what the test compares as JSON."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)
out = {
    "envelope_to": str(msg["X-Envelope-To"]),
    "subject": str(msg["Subject"]),
    "from_name": msg["From"].addresses[0].display_name,
    "from_address": msg["From"].addresses[0].addr_spec,
    "to_name": msg["To"].addresses[0].display_name,
    "to_address": msg["To"].addresses[0].addr_spec,
    "reply_to": str(msg["Reply-To"] or ""),
    "message_id": str(msg["Message-ID"]),
    "defects": [str(d) for d in msg.defects],
    "body": "",
    "attachments": [],
}
for part in msg.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        out["attachments"].append({
            "filename": part.get_filename(),
            "type": part.get_content_type(),
            "data": base64.b64encode(part.get_payload(decode=True)).decode(),
        })
    elif part.get_content_type() == "text/plain":
        out["body"] = part.get_content()
print(json.dumps(out))
