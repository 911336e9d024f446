// Links and exercises each library scripts/web-deps.sh built, under Node: a failure here is a
// library built wrong (missing symbols, wrong options), found before the game links against it.
// Prints one "ok NAME" line per library; exits non-zero at the first failure.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <ogg/ogg.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <vorbis/codec.h>

// Returns 1 so that a check can print its reason and hand back its failing status in a single
// return statement; main treats non-zero as failure.
static int fail(const char* lib, const char* why) {
    printf("FAIL %s: %s\n", lib, why);
    return 1;
}

static int check_sqlite(void) {
    sqlite3* db = NULL;
    sqlite3_stmt* st = NULL;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return fail("sqlite", "open");
    // Built single-threaded and without extension loading.
    if (sqlite3_threadsafe() != 0) return fail("sqlite", "built thread-safe");
    char* err = NULL;
    // sqlite3_exec runs the statements in order and stops at the first error, leaving its message
    // in err.
    if (sqlite3_exec(db,
                     "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO t VALUES('hearts', 41);"
                     "UPDATE t SET v = v + 1;",
                     NULL, NULL, &err) != SQLITE_OK)
        return fail("sqlite", err);
    // The row starts at 41 and the update adds 1, so reading 42 shows that the create, insert,
    // update and select all took effect. The || chain steps the statement only once it has been
    // prepared.
    if (sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = 'hearts'", -1, &st, NULL) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int(st, 0) != 42)
        return fail("sqlite", "read back");
    // The statement has to be finalized first: sqlite3_close refuses with SQLITE_BUSY while one is
    // still outstanding.
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "PRAGMA integrity_check", NULL, NULL, &err) != SQLITE_OK) return fail("sqlite", err);
    sqlite3_close(db);
    printf("ok sqlite %s\n", sqlite3_libversion());
    return 0;
}

static int check_freetype_ttf(void) {
    FT_Library ft;
    // FreeType is started by itself before SDL_ttf, which is built on it, so a FreeType failure is
    // reported under its own name.
    if (FT_Init_FreeType(&ft) != 0) return fail("freetype", "init");
    FT_Int major, minor, patch;
    FT_Library_Version(ft, &major, &minor, &patch);
    FT_Done_FreeType(ft);
    printf("ok freetype %d.%d.%d\n", major, minor, patch);
    if (TTF_Init() != 0) return fail("sdl2_ttf", TTF_GetError());
    // Gives the version of the library actually linked, not of the header; the struct is static,
    // so it can still be read after TTF_Quit.
    const SDL_version* v = TTF_Linked_Version();
    TTF_Quit();
    printf("ok sdl2_ttf %d.%d.%d\n", v->major, v->minor, v->patch);
    return 0;
}

static int check_ogg_vorbis(void) {
    // A packet round trip through an Ogg stream, then Vorbis' header parser refusing a non-header.
    ogg_stream_state os;
    ogg_sync_state oy;
    ogg_page og;
    ogg_packet op;
    unsigned char data[] = "jellyfish";
    if (ogg_stream_init(&os, 7) != 0) return fail("ogg", "stream init");
    memset(&op, 0, sizeof op);
    op.packet = data;
    // Ten bytes: nine letters plus the terminating NUL, which the final comparison covers too.
    op.bytes = sizeof data;
    op.b_o_s = 1;
    op.e_o_s = 1;
    ogg_stream_packetin(&os, &op);
    // Flush forces out a page even for so small a packet. The page's pointers refer to memory held
    // by os, so os must stay alive until the bytes are copied.
    if (!ogg_stream_flush(&os, &og)) return fail("ogg", "flush");
    ogg_sync_init(&oy);
    // Header and body are separate blocks, so they are joined here into the contiguous bytes a
    // reader would see in a file.
    char* buf = ogg_sync_buffer(&oy, og.header_len + og.body_len);
    memcpy(buf, og.header, og.header_len);
    memcpy(buf + og.header_len, og.body, og.body_len);
    ogg_sync_wrote(&oy, og.header_len + og.body_len);
    ogg_page back;
    if (ogg_sync_pageout(&oy, &back) != 1 || ogg_page_serialno(&back) != 7) return fail("ogg", "page back");
    ogg_stream_state in;
    ogg_packet got;
    // The serial must equal the writer's 7, or ogg_stream_pagein rejects the page.
    ogg_stream_init(&in, 7);
    ogg_stream_pagein(&in, &back);
    if (ogg_stream_packetout(&in, &got) != 1 || got.bytes != (long)sizeof data ||
        memcmp(got.packet, data, sizeof data) != 0)
        return fail("ogg", "packet back");
    printf("ok ogg\n");

    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    // A Vorbis header has "vorbis" after its type byte; here those six bytes are "ellyfi", hence
    // OV_ENOTVORBIS.
    if (vorbis_synthesis_headerin(&vi, &vc, &got) != OV_ENOTVORBIS) return fail("vorbis", "accepted a non-header");
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    printf("ok vorbis %s\n", vorbis_version_string());
    // Cleared only now because got.packet points into this stream's storage, which the Vorbis
    // check above still reads.
    ogg_stream_clear(&in);
    ogg_stream_clear(&os);
    ogg_sync_clear(&oy);
    return 0;
}

int main(void) {
    // Short-circuiting stops at the first check that returns non-zero.
    if (check_sqlite() || check_freetype_ttf() || check_ogg_vorbis()) return 1;
    printf("all libraries ok\n");
    return 0;
}
