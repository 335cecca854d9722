/* A stand-in for the Steam binding library, for the tests of SteamLibraryClient: it answers
   a board, an achievement, a name and tickets through run_callbacks. Built three times: as it is, with
   STANDIN_INIT_FAILS (the client is not running) and with STANDIN_NO_TICKETS (one entry point left out). */
#include <stdio.h>
#include <string.h>

#include "engine/io/steam_library_abi.h"

/* Answers the binding from fixed data and a few static variables. Plain questions are answered at
   once; requests put an event in a queue, and the next run_callbacks hands the events to the sink
   in the order they were queued. A request that queues returns 0 before init, after shutdown or
   when the queue is full. The state belongs to the loaded library and has no lock, so calls must
   not overlap between threads. */
#define EXPORT __attribute__((visibility("default")))

static int init_calls;
static int running;
static uint32_t app;
/* Starts above zero because a ticket of 0 means the request was refused. */
static uint32_t next_ticket = 7;
static const uint8_t ticket_bytes[] = {0x0a, 0xbc, 0xff};

/* One board, gloamride_v1_normal_kills (handle 11), with two players; one achievement,
   veteran_defender; the rival's name comes only after it is asked for. */
#define BOARD 11u
#define ME 76561198000000042ULL
#define RIVAL 76561198000000077ULL
/* The rival's name stays empty in these rows even after persona_name has begun to answer it. */
static const GloamrideSteamEntry board_entries[] = {{RIVAL, 1, 90, ""}, {ME, 2, 40, "Stand-in"}};
static int veteran_set;
static int rival_named;

/* Events wait here until the next run_callbacks, as Steam's do. */
#define QUEUE 16
static GloamrideSteamEvent queue[QUEUE];
/* Slot i here and in queued_names belongs to queue[i], and the event's pointers lead into them. */
static GloamrideSteamEntry queued_entries[QUEUE][2];
static char queued_names[QUEUE][64];
static unsigned queued;

/* Returns the slot just taken, so right after a successful call its index is queued - 1, which the
   callers rely on. */
static GloamrideSteamEvent* later(int kind) {
    if (queued == QUEUE) return NULL;
    GloamrideSteamEvent* ev = &queue[queued++];
    /* A slot is reused after each delivery. The old entry_count and pointers must go, since
       queue_entries counts up from zero and run_callbacks tests the pointers for null. */
    memset(ev, 0, sizeof *ev);
    ev->kind = kind;
    return ev;
}

/* Not part of the binding: lets a test see how often Steam was started. */
EXPORT int standin_init_calls(void) { return init_calls; }

EXPORT int gloamride_steam_init(uint32_t app_id, char* error, size_t error_size) {
    ++init_calls;
#ifdef STANDIN_INIT_FAILS
    (void)app_id;
    snprintf(error, error_size, "%s", "the Steam client is not running");
    return 1;
#else
    (void)error;
    (void)error_size;
    app = app_id;
    running = 1;
    return 0;
#endif
}

/* Drops the running flag alone: queued events, the achievement and the rival's name carry over to
   a later init. */
EXPORT void gloamride_steam_shutdown(void) { running = 0; }

EXPORT void gloamride_steam_run_callbacks(GloamrideSteamSink sink, void* context) {
    GloamrideSteamEvent now[QUEUE];
    GloamrideSteamEntry entries[QUEUE][2];
    char names[QUEUE][64];
    const unsigned n = queued;
    memcpy(now, queue, sizeof now);
    memcpy(entries, queued_entries, sizeof entries);
    memcpy(names, queued_names, sizeof names);
    /* Emptied before delivery, so the sink may make new requests; they wait for the next call and
       may overwrite the static slots. That is why the events are copied first and their pointers
       moved to the copies, which last only until this function returns. */
    queued = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (now[i].entries) now[i].entries = entries[i];
        if (now[i].text) now[i].text = names[i];
        sink(context, &now[i]);
    }
}

EXPORT int gloamride_steam_logged_on(void) { return running; }
EXPORT uint64_t gloamride_steam_account_id(void) { return running ? ME : 0; }
EXPORT const char* gloamride_steam_account_name(void) { return "Stand-in"; }
EXPORT int gloamride_steam_server_time(int64_t* unix_sec) {
    *unix_sec = 1700000000;
    return 1;
}
EXPORT int gloamride_steam_overlay_enabled(void) { return 0; }
/* Evaluates to 0 for every url. */
EXPORT int gloamride_steam_open_overlay_web_page(const char* url) { return url != NULL && 0; }
EXPORT int gloamride_steam_open_overlay_user(uint64_t user) { return user != 0 && 0; }
EXPORT int gloamride_steam_achievement(const char* id, int* achieved) {
    *achieved = 0;
    if (!running || strcmp(id, "veteran_defender") != 0) return 0;
    *achieved = veteran_set;
    return 1;
}
EXPORT int gloamride_steam_set_achievement(const char* id) {
    if (!running || strcmp(id, "veteran_defender") != 0) return 0;
    /* Takes effect at once; store_stats merely queues the event that reports it. */
    veteran_set = 1;
    return 1;
}
EXPORT int gloamride_steam_clear_achievement(const char* id) { return id != NULL && 0; }
EXPORT int gloamride_steam_store_stats(void) {
    GloamrideSteamEvent* ev = running ? later(GLOAMRIDE_STEAM_STATS_STORED) : NULL;
    if (!ev) return 0;
    ev->id2 = app;
    ev->result = 1;
    return 1;
}
EXPORT int gloamride_steam_find_leaderboard(const char* name, int create, int descending) {
    (void)create;
    (void)descending;
    GloamrideSteamEvent* ev = running ? later(GLOAMRIDE_STEAM_LEADERBOARD_FOUND) : NULL;
    if (!ev) return 0;
    const int found = strcmp(name, "gloamride_v1_normal_kills") == 0;
    /* An unknown name still gets its event, with id 0 and result 0. The return value of 1 says
       that the request was queued, not that the board exists. */
    ev->id = found ? BOARD : 0;
    ev->result = found;
    /* Copied because the caller's string may be gone by delivery; a name over 63 characters is
       cut. */
    snprintf(queued_names[queued - 1], sizeof queued_names[0], "%s", name);
    ev->text = queued_names[queued - 1];
    return 1;
}
static int queue_entries(uint64_t board, const uint64_t* users, uint32_t count) {
    GloamrideSteamEvent* ev = running && board == BOARD ? later(GLOAMRIDE_STEAM_ENTRIES_DOWNLOADED) : NULL;
    if (!ev) return 0;
    ev->id = board;
    ev->result = 1;
    ev->entries = queued_entries[queued - 1];
    for (uint32_t i = 0; i < 2; ++i) {
        /* Null users ask for every row. A list picks the matching rows in board order, and an
           empty list yields an event with no entries. */
        int wanted = users == NULL;
        for (uint32_t u = 0; users && u < count; ++u) wanted |= users[u] == board_entries[i].steam_id;
        if (wanted) queued_entries[queued - 1][ev->entry_count++] = board_entries[i];
    }
    return 1;
}
EXPORT int gloamride_steam_download_entries(uint64_t board, int range, int start, int end) {
    (void)range;
    (void)start;
    (void)end;
    return queue_entries(board, NULL, 0);
}
EXPORT int gloamride_steam_download_entries_for_users(uint64_t board, const uint64_t* users, uint32_t count) {
    /* Null is refused here because queue_entries would take it as the whole board. */
    return users != NULL && queue_entries(board, users, count);
}
EXPORT int gloamride_steam_upload_score(uint64_t board, int32_t score, int keep_best) {
    (void)board;
    (void)score;
    (void)keep_best;
    return 0;
}
EXPORT const char* gloamride_steam_persona_name(uint64_t user) {
    if (user == ME) return "Stand-in";
    return user == RIVAL && rival_named ? "Rival" : "";
}
EXPORT int gloamride_steam_request_user_information(uint64_t user) {
    /* Succeeds once: when the name is known, a further request queues nothing and returns 0. The
       name is readable from this call on, before the event arrives. */
    GloamrideSteamEvent* ev = running && user == RIVAL && !rival_named ? later(GLOAMRIDE_STEAM_PERSONA_CHANGED) : NULL;
    if (!ev) return 0;
    rival_named = 1;
    ev->id = user;
    ev->result = 1;
    return 1;
}

#ifndef STANDIN_NO_TICKETS
EXPORT uint32_t gloamride_steam_request_web_api_ticket(const char* identity) {
    GloamrideSteamEvent* ev = running && identity != NULL ? later(GLOAMRIDE_STEAM_WEB_API_TICKET) : NULL;
    if (!ev) return 0;
    /* The number returned is the one in the event, so a caller can match the two. */
    ev->id = next_ticket++;
    ev->result = 1;
    /* Static bytes, so unlike entries and text they need no copy at delivery. */
    ev->bytes = ticket_bytes;
    ev->size = sizeof ticket_bytes;
    return (uint32_t)ev->id;
}
#endif

EXPORT void gloamride_steam_cancel_auth_ticket(uint32_t ticket) { (void)ticket; }
