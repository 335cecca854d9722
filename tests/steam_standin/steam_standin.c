/* A stand-in for the Steam binding library, for the tests of SteamLibraryClient. Built
   three times: as it is, with STANDIN_INIT_FAILS (the client is not running) and with
   STANDIN_NO_TICKETS (one entry point left out). */
#include <stdio.h>
#include <string.h>

#include "engine/io/steam_library_abi.h"

#define EXPORT __attribute__((visibility("default")))

static int init_calls;
static int running;
static uint32_t pending_ticket;
static uint32_t next_ticket = 7;
static const uint8_t ticket_bytes[] = {0x0a, 0xbc, 0xff};

/* Not part of the binding: lets a test see how often Steam was started. */
EXPORT int standin_init_calls(void) { return init_calls; }

EXPORT int gloamride_steam_init(uint32_t app_id, char* error, size_t error_size) {
    ++init_calls;
#ifdef STANDIN_INIT_FAILS
    (void)app_id;
    snprintf(error, error_size, "%s", "the Steam client is not running");
    return 1;
#else
    (void)app_id;
    (void)error;
    (void)error_size;
    running = 1;
    return 0;
#endif
}

EXPORT void gloamride_steam_shutdown(void) { running = 0; }

EXPORT void gloamride_steam_run_callbacks(GloamrideSteamSink sink, void* context) {
    if (!pending_ticket) return;
    GloamrideSteamEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.kind = GLOAMRIDE_STEAM_WEB_API_TICKET;
    ev.id = pending_ticket;
    ev.result = 1;
    ev.bytes = ticket_bytes;
    ev.size = sizeof ticket_bytes;
    pending_ticket = 0;
    sink(context, &ev);
}

EXPORT int gloamride_steam_logged_on(void) { return running; }
EXPORT uint64_t gloamride_steam_account_id(void) { return running ? 76561198000000042ULL : 0; }
EXPORT const char* gloamride_steam_account_name(void) { return "Stand-in"; }
EXPORT int gloamride_steam_server_time(int64_t* unix_sec) {
    *unix_sec = 1700000000;
    return 1;
}
EXPORT int gloamride_steam_overlay_enabled(void) { return 0; }
EXPORT int gloamride_steam_open_overlay_web_page(const char* url) { return url != NULL && 0; }
EXPORT int gloamride_steam_open_overlay_user(uint64_t user) { return user != 0 && 0; }
EXPORT int gloamride_steam_achievement(const char* id, int* achieved) {
    (void)id;
    *achieved = 0;
    return 0;
}
EXPORT int gloamride_steam_set_achievement(const char* id) { return id != NULL && 0; }
EXPORT int gloamride_steam_clear_achievement(const char* id) { return id != NULL && 0; }
EXPORT int gloamride_steam_store_stats(void) { return 0; }
EXPORT int gloamride_steam_find_leaderboard(const char* name, int create, int descending) {
    (void)name;
    (void)create;
    (void)descending;
    return 0;
}
EXPORT int gloamride_steam_download_entries(uint64_t board, int range, int start, int end) {
    (void)board;
    (void)range;
    (void)start;
    (void)end;
    return 0;
}
EXPORT int gloamride_steam_download_entries_for_users(uint64_t board, const uint64_t* users, uint32_t count) {
    (void)board;
    (void)users;
    (void)count;
    return 0;
}
EXPORT int gloamride_steam_upload_score(uint64_t board, int32_t score, int keep_best) {
    (void)board;
    (void)score;
    (void)keep_best;
    return 0;
}
EXPORT const char* gloamride_steam_persona_name(uint64_t user) { return user ? "Stand-in" : ""; }
EXPORT int gloamride_steam_request_user_information(uint64_t user) { return user != 0 && 0; }

#ifndef STANDIN_NO_TICKETS
EXPORT uint32_t gloamride_steam_request_web_api_ticket(const char* identity) {
    if (!running || identity == NULL) return 0;
    pending_ticket = next_ticket++;
    return pending_ticket;
}
#endif

EXPORT void gloamride_steam_cancel_auth_ticket(uint32_t ticket) { (void)ticket; }
