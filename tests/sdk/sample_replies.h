/* Two ZKR replies as the printer sends them: the bytes of samples/ready-full.zkr
 * and samples/low-empty.zkr (all of them printable), cut at the end of the
 * prefix, the hex-coded first 20 bytes of the block and the 64-character name.
 * Counts 4,1,6; samples/README.md says what each reports. */
#ifndef PRNSTAT_SDK_SAMPLE_REPLIES_H
#define PRNSTAT_SDK_SAMPLE_REPLIES_H

#define SAMPLE_REPLY_LENGTH 245u

/* Status code 1000, name "Office Printer 1", every level 100. */
static const char kReadyFullReply[] =
    "@ZKR STATUS CODE="
    "510103E801100000000000000000006400000000"
    "Office Printer 1                                                "
    "0005F000003000006464646464646400212223240011121314151600000000000000000000000000000000"
    "00020000000000001919191919190000000000";

/* Status code 1000, name "Office Printer 2"; array A levels 8, 0, 55 and none,
 * array B level 5, array C values 250, none, 30, none, 250, 10; alert bits
 * 0x03A0 raise conditions 0x0F. */
static const char kLowEmptyReply[] =
    "@ZKR STATUS CODE="
    "510103E801100000000000000000006400000000"
    "Office Printer 2                                                "
    "0005F000003003A0FF370008056464002122232400111213141516000049000000000000000000000000"
    "000002000000000000190003FF19010000000000";

#endif /* PRNSTAT_SDK_SAMPLE_REPLIES_H */
